#include "screens/HintStages.h"

#include <cstdio>
#include <cstring>

#include "state/Keys.h"
#include "state/StoreHelpers.h"
#include "tg_config.h"

// Stages 14 and 17 are finished by picking up an item: its key is its pick-up flag.
constexpr std::array<HintStage, hintStageCount> hintStages{{
    {.flag = keys::k01pictureUnlock, .text = {.jp = "チョコの数と皿の色", .en = "Number of chocolate and dish color"}},
    {.flag = keys::k01lightOn, .text = {.jp = "マグカップの文字", .en = "Character of a mug"}},
    {.flag = keys::k01Open, .text = {.jp = "点灯したライトの位置", .en = "Position of lit light"}},
    {.flag = keys::k13doorLOpen, .text = {.jp = "本の色の順番", .en = "Order of colors of books"}},
    {.flag = keys::k10ROpen, .text = {.jp = "皿の赤色の位置", .en = "The red position of the dish"}},
    {.flag = keys::d13BulbOpen, .text = {.jp = "水を流すには？", .en = "How to flush water?"}},
    {.flag = keys::k13doorRROpen, .text = {.jp = "ガリレオ温度計の玉の位置", .en = "Ball position of the Galilean thermometer"}},
    {.flag = keys::k13rangeOn, .text = {.jp = "レンジのダイヤルマーク", .en = "Range dial mark"}},
    {.flag = keys::k13doorRLOpen, .text = {.jp = "食器棚の取手の位置", .en = "Position of cupboard handle"}},
    {.flag = keys::k10LOpen, .text = {.jp = "ココアを作るには？", .en = "How to make cocoa?"}},
    {.flag = keys::k31LUnlock, .text = {.jp = "吹き抜けのライトの位置", .en = "Position of light of stairwell"}},
    {.flag = keys::k31Flowered, .text = {.jp = "一輪挿しがつぼみのままだけど…", .en = "Although one botn bud There is a bud ..."}},
    {.flag = keys::k31RUnlock, .text = {.jp = "絵の一部と雲の大きさ", .en = "Part of the picture and the size of the cloud"}},
    {.flag = keys::itemLithiumBattery, .text = {.jp = "キラキラしたもの取るには？", .en = "How to take something glittery?"}},
    {.flag = keys::k51btnSet, .text = {.jp = "引出のスイッチを起動させるには？", .en = "How to activate the drawer switch?"}},
    {.flag = keys::k50doorUnlock, .text = {.jp = "一輪挿しの花の位置", .en = "Position of one flower buds"}},
    {.flag = keys::itemParts2, .text = {.jp = "いすを調べてみよう", .en = "Let's examine the chair"}},
    {.flag = keys::k61RDUnlock, .text = {.jp = "木材の断面の形", .en = "Shape of wood cross section"}},
    {.flag = keys::k61RUnlock, .text = {.jp = "ワインの色の組み合わせ", .en = "Wine color combination"}},
    {.flag = keys::k61LUnlock, .text = {.jp = "果物の色の数", .en = "Number of fruits color"}},
    {.flag = keys::k61LDUnlock, .text = {.jp = "汚れた皿を洗うには？", .en = "How to wash a dirty dish?"}},
    {.flag = keys::k61SideUnlock, .text = {.jp = "白いベッドヘッドをよく見てみよう", .en = "Let's take a closer look at the white bed head"}},
    {.flag = keys::k32PartsCorrect, .text = {.jp = "各マークの線に注目", .en = "Attention to the line of each mark"}},
    {.flag = keys::k32Clear, .text = {.jp = "メモは少し焼けているようだけど…", .en = "The memo seems to be burning a bit ..."}},
}};

// std::array pads a short list with stages of no flag, which would read as never finished.
constexpr bool everyStageNamesAFlag() {
    for (const HintStage& stage : hintStages)
        if (!stage.flag || !*stage.flag) return false;
    return true;
}
static_assert(everyStageNamesAFlag(), "hintStageCount counts more stages than hintStages lists");

int currentHintStage() {
    for (int stage = 1; stage <= hintStageCount; ++stage)
        if (StoreHelpers::No(hintStages[static_cast<std::size_t>(stage - 1)].flag)) return stage;
    return 0;
}

int hintStageOf(const char* flag) {
    for (int stage = 1; stage <= hintStageCount && flag; ++stage)
        if (std::strcmp(hintStages[static_cast<std::size_t>(stage - 1)].flag, flag) == 0) return stage;
    return 0;
}

namespace {

std::string twoDigits(int stage) {
    const int page = stage >= 1 && stage <= hintStageCount ? stage : 1;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", page);
    return digits;
}

}  // namespace

std::string walkthroughPage(int stage) { return std::string(walkthroughFolder) + "/" + twoDigits(stage) + "/index.html"; }

std::string walkthroughUrl(int stage, std::string_view endpoint) {
    if (endpoint.empty()) return walkthroughPage(stage);
    return std::string(endpoint) + "/walk/tessel_grove/tessel_grove/" + twoDigits(stage) + "/";
}

std::string walkthroughUrl(int stage) { return walkthroughUrl(stage, config::walkthroughEndpoint); }
