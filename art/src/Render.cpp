#include "Render.h"

#include <cairo.h>
#include <jpeglib.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace art {
namespace {

constexpr int jpegQuality = 88;

template <class T, void (*free)(T*)>
struct Freer {
    void operator()(T* p) const {
        if (p) free(p);
    }
};
using Surface = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>>;

void unrefHandle(RsvgHandle* handle) { g_object_unref(handle); }
using Handle = std::unique_ptr<RsvgHandle, Freer<RsvgHandle, unrefHandle>>;

std::string takeError(GError* error, const char* what) {
    std::string message = std::string(what) + ": " + (error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return message;
}

// JPEG has no alpha: what the source leaves transparent is black, as the room's darkest wall.
std::string writeJpeg(cairo_surface_t* surface, const std::filesystem::path& out) {
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (!file) return "cannot write " + out.string();
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, jpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        // Cairo's ARGB32 is premultiplied, native-endian 0xAARRGGBB: over black it is the colour itself.
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(info.next_scanline) * stride);
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<unsigned char>(pixels[x] >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(pixels[x]);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0 ? "" : "cannot write " + out.string();
}

}  // namespace

std::string render(const RenderJob& job) {
    GError* error = nullptr;
    Handle handle(rsvg_handle_new_from_file(job.source.c_str(), &error));
    if (!handle) return takeError(error, job.source.c_str());
    if (!job.css.empty() &&
        !rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(job.css.data()), job.css.size(), &error))
        return takeError(error, "style");
    const int width = static_cast<int>(job.size.width), height = static_cast<int>(job.size.height);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Context cairo(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const std::string id = "#" + job.element;
    if (!job.element.empty()) {
        // librsvg lays an element at the top of its viewport: centre it, its proportions kept.
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_element(handle.get(), id.c_str(), &ink, &logical, &error)) return takeError(error, id.c_str());
        if (ink.width <= 0 || ink.height <= 0) return "element " + id + " draws nothing";
        const double scale = std::min(width / ink.width, height / ink.height);
        viewport = {(width - ink.width * scale) / 2, (height - ink.height * scale) / 2, ink.width * scale, ink.height * scale};
    }
    const bool drawn = job.element.empty() ? rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &error)
                                           : rsvg_handle_render_element(handle.get(), cairo.get(), id.c_str(), &viewport, &error);
    if (!drawn) return takeError(error, (job.source.filename().string() + (job.element.empty() ? "" : "#" + job.element)).c_str());
    cairo_surface_flush(surface.get());
    if (job.out.extension() == ".jpg") return writeJpeg(surface.get(), job.out);
    return cairo_surface_write_to_png(surface.get(), job.out.c_str()) == CAIRO_STATUS_SUCCESS ? "" : "cannot write " + job.out.string();
}

}  // namespace art
