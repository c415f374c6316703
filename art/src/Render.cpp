/*
 * Draws an SVG source with librsvg onto a cairo surface and either writes it to a JPEG or PNG file
 * or hands back its pixels. render() and draw() both begin with prepare(), which loads and styles
 * the source and works out the viewport, and then draw onto a transparent surface of the job's
 * size. Failures travel up as text, and an empty string means success. Pixels are read straight
 * from the surface's memory, so drawing has to be flushed before a writer or imageOf() looks at
 * them.
 */
#include "Render.h"

#include <cairo.h>
#include <jpeglib.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace art {
namespace {

// The C function is part of the type, so the deleter carries no state and a pointer needs nothing
// but its address to be made.
template <class T, void (*free)(T*)>
struct Freer {
    void operator()(T* p) const {
        if (p) free(p);
    }
};
using Surface = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>>;

// g_object_unref takes an untyped pointer, which does not match the void (*)(T*) that Freer asks
// for; this gives it the right signature.
void unrefHandle(RsvgHandle* handle) { g_object_unref(handle); }
using Handle = std::unique_ptr<RsvgHandle, Freer<RsvgHandle, unrefHandle>>;

// Takes over the error and frees it, so the caller must not use it afterwards. The message is
// copied out first, as it belongs to the error.
std::string takeError(GError* error, const char* what) {
    std::string message = std::string(what) + ": " + (error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return message;
}

// JPEG has no alpha: what the source leaves transparent is black, as the room's darkest wall.
std::string writeJpeg(cairo_surface_t* surface, const std::filesystem::path& out, int quality) {
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (!file) return "cannot write " + out.string();
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before. They also reset the quality
    // and the coding options, so those are set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Huffman tables made for the picture: the standard ones waste much on flat drawn art.
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        // Cairo's ARGB32 is premultiplied, native-endian 0xAARRGGBB: over black it is the colour itself.
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(info.next_scanline) * stride);
        for (int x = 0; x < width; ++x) {
            // Shifting the whole 32-bit value works in either byte order. A half-transparent
            // 0x80402010 is stored as 40, 20, 10, its alpha dropped.
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<unsigned char>(pixels[x] >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(pixels[x]);
        }
        JSAMPROW rows[] = {row.data()};
        // This call advances next_scanline, which is what moves the loop on and ends it.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered bytes may reach the disk only here, so a full disk can first show up as a failed
    // close.
    return std::fclose(file) == 0 ? "" : "cannot write " + out.string();
}

// What cairo's own PNG writer writes (straight alpha, 8 bits a channel, the same rounding),
// but with every row filter tried and the strongest compression: a fifth smaller, and the
// page downloads every picture.
std::string writePng(cairo_surface_t* surface, const std::filesystem::path& out) {
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (!file) return "cannot write " + out.string();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Made before setjmp: a libpng error jumps back to that point, and a vector made after it
    // would have its destructor skipped.
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
    bool written = false;
    // The first pass gets 0 and writes the file. On an error libpng jumps back here with another
    // value, the block is skipped and the clean-up below still runs. It is also skipped when
    // either struct could not be made.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel = pixels[x];
                const unsigned alpha = pixel >> 24;
                unsigned char* to = &row[static_cast<std::size_t>(x) * 4];
                for (int channel = 0; channel < 3; ++channel) {
                    const unsigned premultiplied = (pixel >> (16 - 8 * channel)) & 0xFF;
                    // Undoes the premultiplying, rounded to the nearest: 64 at alpha 128 gives (64
                    // * 255 + 64) / 128 = 128. Alpha 0 is set apart to avoid dividing by zero.
                    to[channel] = static_cast<unsigned char>(alpha == 0 ? 0 : (premultiplied * 255 + alpha / 2) / alpha);
                }
                to[3] = static_cast<unsigned char>(alpha);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        // Set after the last call that can jump back, so it stays false if any of them fails.
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // The close stands first in the condition so that the file is closed even when the writing
    // failed.
    return std::fclose(file) == 0 && written ? "" : "cannot write " + out.string();
}

// A source loaded and styled as its recipe asks, and the viewport its picture is drawn in.
struct Prepared {
    Handle handle;
    RsvgRectangle viewport{};
    std::string error;
};

// Serves Prepared and Drawing alike: any type that can be made empty and has an error string.
template <class Result>
Result failed(std::string error) {
    Result result;
    result.error = std::move(error);
    return result;
}

Prepared prepare(const RenderJob& job) {
    Prepared prepared;
    GError* error = nullptr;
    prepared.handle.reset(rsvg_handle_new_from_file(job.source.c_str(), &error));
    if (!prepared.handle) return failed<Prepared>(takeError(error, job.source.c_str()));
    // The style goes in before the element is measured, so that the state groups it shows count
    // towards the size.
    if (!job.css.empty() &&
        !rsvg_handle_set_stylesheet(prepared.handle.get(), reinterpret_cast<const guint8*>(job.css.data()), job.css.size(), &error))
        return failed<Prepared>(takeError(error, "style"));
    const double width = job.size.width, height = job.size.height;
    prepared.viewport = {0, 0, width, height};
    if (!job.element.empty()) {
        // librsvg lays an element at the top of its viewport: centre it, its proportions kept.
        const std::string id = "#" + job.element;
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_element(prepared.handle.get(), id.c_str(), &ink, &logical, &error)) return failed<Prepared>(takeError(error, id.c_str()));
        // Guards the division below: an element with no extent has no scale.
        if (ink.width <= 0 || ink.height <= 0) return failed<Prepared>("element " + id + " draws nothing");
        // The smaller ratio makes the whole element fit. Ink of 50 x 50 in a picture of 200 x 100
        // gets scale 2 and the viewport 50, 0, 100, 100, leaving 50 free on either side.
        const double scale = std::min(width / ink.width, height / ink.height);
        prepared.viewport = {(width - ink.width * scale) / 2, (height - ink.height * scale) / 2, ink.width * scale, ink.height * scale};
    }
    return prepared;
}

// Cairo clears a new image surface, so what is not drawn on stays transparent. A fractional size
// is cut down to whole pixels.
Surface blank(const RenderJob& job) { return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(job.size.width), static_cast<int>(job.size.height))); }

std::string drawPicture(const RenderJob& job, Prepared& prepared, cairo_surface_t* surface) {
    GError* error = nullptr;
    Context cairo(cairo_create(surface));
    const std::string id = "#" + job.element;
    const bool drawn = job.element.empty() ? rsvg_handle_render_document(prepared.handle.get(), cairo.get(), &prepared.viewport, &error)
                                           : rsvg_handle_render_element(prepared.handle.get(), cairo.get(), id.c_str(), &prepared.viewport, &error);
    if (!drawn) return takeError(error, (job.source.filename().string() + (job.element.empty() ? "" : "#" + job.element)).c_str());
    // Cairo may hold back drawing; it must be flushed before the surface's memory is read
    // directly.
    cairo_surface_flush(surface);
    return "";
}

// Copies the pixels, still premultiplied, so the image outlives the surface. Rows are packed
// without the stride's padding: pixel x, y is at y * width + x.
Image imageOf(cairo_surface_t* surface) {
    Image image{.width = cairo_image_surface_get_width(surface), .height = cairo_image_surface_get_height(surface), .pixels = {}};
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::copy(row, row + image.width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
    }
    return image;
}

}  // namespace

std::string render(const RenderJob& job) {
    Prepared prepared = prepare(job);
    if (!prepared.error.empty()) return prepared.error;
    const Surface surface = blank(job);
    if (std::string error = drawPicture(job, prepared, surface.get()); !error.empty()) return error;
    // Only the exact extension ".jpg" chooses JPEG; any other name is written as PNG.
    if (job.out.extension() == ".jpg") return writeJpeg(surface.get(), job.out, job.jpegQuality);
    return writePng(surface.get(), job.out);
}

// The source is loaded once and drawn repeatedly: first the whole picture, then each layer by
// itself. If one layer fails, the result holds only the error and not the images made so far.
Drawing draw(const RenderJob& job, std::span<const std::string> layers) {
    Prepared prepared = prepare(job);
    if (!prepared.error.empty()) return failed<Drawing>(prepared.error);
    // A layer lies where the whole document puts it, not where a fitted element is laid.
    if (!layers.empty() && !job.element.empty()) return failed<Drawing>("layers of " + job.source.filename().string() + " fitted to #" + job.element);
    Drawing drawing;
    {
        const Surface surface = blank(job);
        if (std::string error = drawPicture(job, prepared, surface.get()); !error.empty()) return failed<Drawing>(error);
        drawing.picture = imageOf(surface.get());
    }
    for (const std::string& layer : layers) {
        GError* error = nullptr;
        const std::string id = "#" + layer;
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_layer(prepared.handle.get(), id.c_str(), &prepared.viewport, &ink, &logical, &error))
            return failed<Drawing>(takeError(error, (job.source.filename().string() + id).c_str()));
        // What the recipe hides has no ink: not drawn, which keeps a family of overlays quick.
        if (ink.width <= 0 || ink.height <= 0) {
            // An empty image holds the place, so that drawing.layers keeps the same order and
            // length as the layers asked for.
            drawing.layers.emplace_back();
            continue;
        }
        // A fresh surface for each layer, so that none shows through in the next. It has the full
        // picture's size, so a layer's pixels line up with the picture's.
        const Surface surface = blank(job);
        Context cairo(cairo_create(surface.get()));
        if (!rsvg_handle_render_layer(prepared.handle.get(), cairo.get(), id.c_str(), &prepared.viewport, &error))
            return failed<Drawing>(takeError(error, (job.source.filename().string() + id).c_str()));
        cairo_surface_flush(surface.get());
        drawing.layers.push_back(imageOf(surface.get()));
    }
    return drawing;
}

}  // namespace art
