#pragma once
// The puzzles of the house as one chain of stages, in the order a player meets them. A stage
// is finished once its saved flag is non-zero; the first unfinished one is where the player
// is stuck, and the hint screen names it and opens its walkthrough page.
#include <array>
#include <string>
#include <string_view>

#include "state/Keys.h"
#include "state/StoreHelpers.h"
#include "state/Text.h"

struct HintStage {
    const char* flag;  // saved key; non-zero once the stage is done
    text::Pair text;
};

// The chain itself is content; it is written here so that its length, hintStageCount, is known
// wherever stages are counted. Stage n is hintStages[n - 1]. Stages 14 and 17 are finished by
// picking up an item: its key is its pick-up flag.
// clang-format off: a table laid out by hand
inline constexpr std::array hintStages = std::to_array<HintStage>({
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
});
// clang-format on

inline constexpr int hintStageCount = static_cast<int>(hintStages.size());

// The number (1..hintStageCount) of the first stage whose flag reads 0, read from the saved
// game now; 0 when every stage is finished.
int currentHintStage(const StoreHelpers& saved);

// The stage (1..hintStageCount) a flag finishes; 0 when it finishes none (or is nullptr).
int hintStageOf(const char* flag);

// The game's own walkthrough pages sit in this folder of the assets: one index.html for
// all stages, and walkthroughPage(stage) for each.
inline constexpr std::string_view walkthroughFolder = "walkthrough";

// The game's own page of a stage, relative to an asset folder: "walkthrough/07/index.html".
// Stages out of 1..hintStageCount (0: every stage finished) give the first stage's page.
std::string walkthroughPage(int stage);

// The walkthrough address of a stage. With no endpoint (empty) it is the game's own page,
// walkthroughPage(stage), which the host finds in its asset folders; else the studio's site:
// the endpoint, "/walk/tessel_grove/tessel_grove/" and the two-digit stage with a slash.
std::string walkthroughUrl(int stage, std::string_view endpoint);

// The walkthrough address at the configured endpoint (TG_WALKTHROUGH_ENDPOINT).
std::string walkthroughUrl(int stage);
