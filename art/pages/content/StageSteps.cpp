// The steps of every hint stage. A picture goes with the step whose view it shows; a page
// shows the clue's picture (lock stages) and these, one or two in all.
#include "StageSteps.h"

namespace pages {
namespace {

// clang-format off: a table laid out by hand
constexpr Step steps[] = {
    {.stage = 1, .text = {.jp = "テーブルの皿を見る。皿ごとに色と印があり、チョコが1〜5個のっている", .en = "Look at the dishes on the table: each has a colour, a symbol and one to five chocolates."}},
    {.stage = 1, .picture = "d01picture", .text = {.jp = "左を向き、壁の額を調べる", .en = "Turn left and look closely at the frames on the wall."}},
    {.stage = 1, .text = {.jp = "チョコ1個の皿から5個の皿まで順に、皿と同じ色と印の額を押す", .en = "From the dish with one chocolate to the one with five, press the frame of the dish's colour and symbol."}},
    {.stage = 1, .text = {.jp = "額が動いたら、後ろにあるナイフを取る", .en = "A frame slides aside: take the knife behind it."}},

    {.stage = 2, .text = {.jp = "ナイフを選び、テーブルの上の箱をタップしてテープを切る", .en = "Select the knife and tap the box on the table: the knife cuts its tape."}},
    {.stage = 2, .text = {.jp = "テーブルのマグカップに書かれた文字を読む", .en = "Read the letters written on the mug on the table."}},
    {.stage = 2, .picture = "d00lightBtn", .text = {.jp = "照明のパネルの文字をマグカップと同じにして、決定を押す", .en = "On the light panel, set the letters to the mug's word and press the enter button."}},
    {.stage = 2, .text = {.jp = "部屋の明かりがつく", .en = "The lights of the room come on."}},

    {.stage = 3, .text = {.jp = "明かりがついたら、8つのライトのどれが点いているかを見る", .en = "With the lights on, see which of the eight lamps are lit."}},
    {.stage = 3, .picture = "d01doorBtn", .text = {.jp = "左を向き、扉のスイッチのパネルを開く", .en = "Turn left and open the switch panel of the doors."}},
    {.stage = 3, .text = {.jp = "点いているライトと同じ位置のスイッチを上げて、決定を押す", .en = "Raise the switches in the places of the lit lamps and press the enter button."}},
    {.stage = 3, .text = {.jp = "扉が開き、リビングへ進める", .en = "The doors open into the living room."}},

    {.stage = 4, .text = {.jp = "リビングのストーブのそばにある本の、色と印の並びを見る", .en = "Near the stove in the living room, look at the colours and symbols of the books."}},
    {.stage = 4, .text = {.jp = "キッチンの左の戸棚を開け、左側にあるココアの缶を取る", .en = "In the kitchen, open the left cupboard and take the cocoa can from its left side."}},
    {.stage = 4, .picture = "d13doorL_btn", .text = {.jp = "右側のボタンを本の順に押して、決定を押す", .en = "On its right side, press the buttons in the books' order, then the enter button."}},
    {.stage = 4, .text = {.jp = "戸棚の右側が開く", .en = "The right side of the cupboard opens."}},

    {.stage = 5, .text = {.jp = "開いた戸棚の右側で、皿ごとに赤い印が左右どちらにあるかを見る", .en = "In the opened side of the cupboard, see on which side each dish has its red mark."}},
    {.stage = 5, .picture = "d10drawerR_Btn", .text = {.jp = "リビングの右の引出のボタンを、皿の順に、赤い印が左なら左、右なら右と押して、決定を押す", .en = "On the right drawer in the living room, press left or right for each dish as its red mark sits, then enter."}},
    {.stage = 5, .text = {.jp = "引出が開いたら、レンチを取る", .en = "The drawer opens: take the wrench."}},

    {.stage = 6, .picture = "d13BulbDoorOpen0", .text = {.jp = "キッチンの流し台の下の小さな扉を開ける", .en = "In the kitchen, open the little door under the sink."}},
    {.stage = 6, .picture = "d13BulbDoorOpenWrench1", .text = {.jp = "レンチを選び、中のバルブをタップして回す", .en = "Select the wrench and tap the valve inside to turn it."}},
    {.stage = 6, .text = {.jp = "これで流し台の水道から水が出るようになる", .en = "Now water runs from the tap of the sink."}},

    {.stage = 7, .text = {.jp = "リビングのストーブのスイッチを入れて、部屋を暖める", .en = "Switch on the stove in the living room to warm the room."}},
    {.stage = 7, .text = {.jp = "暖まったら、ガリレオ温度計の玉の高さを見る", .en = "Once it is warm, look at the heights of the balls in the Galilean thermometer."}},
    {.stage = 7, .picture = "d13doorR_R_btn", .text = {.jp = "キッチンの右の戸棚の右扉のダイヤルを、玉の高さに合わせて、決定を押す", .en = "Set the dials of the kitchen's right cupboard, right door, to the balls' heights, then press enter."}},
    {.stage = 7, .text = {.jp = "扉が開いたら、汚れた皿を取る", .en = "The door opens: take the dirty dish."}},

    {.stage = 8, .text = {.jp = "開いた右扉の中のカードで、ダイヤルの印を見る", .en = "Inside the right door you opened, look at the dial marks drawn on the card."}},
    {.stage = 8, .picture = "d13range", .text = {.jp = "キッチンのコンロのダイヤルを、カードの印と同じに回す", .en = "Turn the dials of the kitchen's cooker to the card's marks."}},
    {.stage = 8, .text = {.jp = "合うとコンロに火がつく（決定ボタンはない）", .en = "When all match, the cooker lights by itself (it has no enter button)."}},

    {.stage = 9, .text = {.jp = "キッチンの吊戸棚を見る。取手が上か下か", .en = "Look at the wall cupboards of the kitchen: is each handle high or low?"}},
    {.stage = 9, .picture = "d13doorR_L_btn", .text = {.jp = "右の戸棚の左扉のスイッチを取手と同じく上か下にして、決定を押す", .en = "Set each switch of the right cupboard's left door high or low like its handle, then press enter."}},
    {.stage = 9, .text = {.jp = "扉が開いたら、鍋を取る", .en = "The door opens: take the pot."}},

    {.stage = 10, .text = {.jp = "流し台で水を出し、鍋を選んで水を入れる", .en = "At the sink, turn on the tap, select the pot and fill it with water."}},
    {.stage = 10, .text = {.jp = "火のついたコンロで水の入った鍋を選び、お湯をわかす", .en = "At the lit cooker, select the pot of water to boil it."}},
    {.stage = 10, .text = {.jp = "カップでココアの缶を選んで粉を入れ、お湯の鍋を選んで注ぐ", .en = "At the cup, select the cocoa can to put the powder in, then the pot of hot water to pour it."}},
    {.stage = 10, .text = {.jp = "ココアに浮かんだサイコロの目を見る", .en = "Look at the dice faces that appear on the cocoa."}},
    {.stage = 10, .picture = "d10drawerL_Btn", .text = {.jp = "リビングの左の引出のダイヤルをサイコロの目に合わせて、決定を押す", .en = "Set the dials of the left drawer in the living room to the dice faces, then press enter."}},
    {.stage = 10, .text = {.jp = "引出が開いたら、階段の鍵を取る", .en = "The drawer opens: take the stairs key."}},

    {.stage = 11, .text = {.jp = "リビングから廊下へ出て、左の階段へ行く", .en = "Go from the living room into the hall and on to the left stairs."}},
    {.stage = 11, .text = {.jp = "鎖を調べ、階段の鍵を選んで錠を開ける", .en = "Look at the chain, select the stairs key and unlock its padlock."}},
    {.stage = 11, .text = {.jp = "吹き抜けのライトの高さを見る", .en = "Look at the heights of the lamps in the stairwell."}},
    {.stage = 11, .picture = "d31btnL", .text = {.jp = "カウンターの左扉のダイヤルをライトの高さに合わせて、決定を押す", .en = "Set the dials of the counter's left door to the lamps' heights, then press enter."}},
    {.stage = 11, .text = {.jp = "扉が開いたら、水差しを取る", .en = "The door opens: take the pitcher."}},

    {.stage = 12, .picture = "d13sinkWaterFlowerPot", .text = {.jp = "キッチンの流し台で水を出し、水差しを選んで水を入れる", .en = "At the kitchen sink, turn on the tap, select the pitcher and fill it."}},
    {.stage = 12, .text = {.jp = "ついでに食器洗い機を開け、汚れた皿を入れて閉め、スイッチを入れて洗う", .en = "While there, open the dishwasher, put the dirty dish in, close it and start it."}},
    {.stage = 12, .picture = "d31flower0", .text = {.jp = "階段の部屋のカウンターの一輪挿しに、水の入った水差しを選んで水をやる", .en = "In the stair room, select the pitcher of water and water the bud in the vase on the counter."}},
    {.stage = 12, .text = {.jp = "つぼみが花を咲かせる", .en = "The bud comes into flower."}},

    {.stage = 13, .text = {.jp = "階段の部屋の絵で、雲の大きさを見る", .en = "In the stair room, look at the sizes of the clouds in the painting."}},
    {.stage = 13, .picture = "d31btnR", .text = {.jp = "カウンターの右扉のボタンを雲の大きさの順に押して、決定を押す", .en = "Press the buttons of the counter's right door in the order of the clouds' sizes, then enter."}},
    {.stage = 13, .text = {.jp = "扉が開いたら、電池を取る", .en = "The door opens: take the battery."}},

    {.stage = 14, .text = {.jp = "階段を上り、ドローンの部屋の扉に入る", .en = "Climb the stairs and go through the door into the drone room."}},
    {.stage = 14, .picture = "53_0", .text = {.jp = "左を向いて引出の一番下を開け、ドローンを取る", .en = "Turn left, open the bottom drawer and take the drone."}},
    {.stage = 14, .text = {.jp = "アイテムの画面でドローンを裏返し、電池のふたを開けて、電池を選んで入れる", .en = "In the drone's close-up, turn it over, open the battery cover, select the battery and put it in."}},
    {.stage = 14, .picture = "d51drone11", .text = {.jp = "ドローンの置き場で、電池の入ったドローンを選んで飛ばす", .en = "At the drone's spot, select the powered drone and let it fly."}},
    {.stage = 14, .text = {.jp = "キラキラしたものが廊下に落ちるので、下りて、落ちたリチウム電池を取る", .en = "The glittering thing falls into the hall: go down and take the lithium battery lying there."}},

    {.stage = 15, .text = {.jp = "ドローンの部屋の引出で、一番上の引出のパネルを調べる", .en = "In the drone room, look at the panel of the top drawer."}},
    {.stage = 15, .picture = "d51drawerBtnBattery0", .text = {.jp = "パネルの電池のふたを開け、リチウム電池を選んで入れる", .en = "Open the panel's battery cover, select the lithium battery and put it in."}},
    {.stage = 15, .text = {.jp = "パネルに電気が入り、ボタンが使えるようになる", .en = "The panel comes alive and its buttons work."}},

    {.stage = 16, .text = {.jp = "階段の部屋の一輪挿しで、花が上から順に左右どちらへ傾いているかを見る", .en = "In the stair room, see which way each flower of the vase leans, from the top."}},
    {.stage = 16, .picture = "d51drawerBtn1", .text = {.jp = "引出のパネルで、傾きが左なら左、右なら右のボタンを順に押して、決定を押す", .en = "On the drawer panel, press left or right for each flower as it leans, then press enter."}},
    {.stage = 16, .text = {.jp = "引出が開いたら、ベッドの鍵を取る", .en = "The drawer opens: take the bed key."}},
    {.stage = 16, .text = {.jp = "右を向き、ベッドの鍵を選んで扉を開け、書斎へ入る", .en = "Turn right, select the bed key and open the door into the study."}},

    {.stage = 17, .picture = "d61chair", .text = {.jp = "書斎で左を向き、いすを調べる", .en = "In the study, turn left and look at the chair."}},
    {.stage = 17, .text = {.jp = "いすを動かすと、下にパーツがあるので取る", .en = "Move the chair: a part lies under it. Take it."}},

    {.stage = 18, .text = {.jp = "書斎に積まれた木材の、断面の形を見る", .en = "Look at the shapes of the ends of the logs stacked in the study."}},
    {.stage = 18, .picture = "d61doorRD_btn", .text = {.jp = "右の戸棚の下の扉のダイヤルを木材の形に合わせて、決定を押す", .en = "Set the dials of the right cupboard's lower door to the logs' shapes, then press enter."}},
    {.stage = 18, .text = {.jp = "扉が開いたら、2枚目の汚れた皿を取る", .en = "The door opens: take the second dirty dish."}},

    {.stage = 19, .text = {.jp = "12本のワインの瓶の、色とラベルの並びを見る", .en = "Look at the colours and labels of the twelve wine bottles."}},
    {.stage = 19, .picture = "d61doorR_btn", .text = {.jp = "右の戸棚の上の扉の12個のダイヤルを瓶の並びに合わせて、決定を押す", .en = "Set the twelve dials of the right cupboard's upper door to the bottles, then press enter."}},
    {.stage = 19, .text = {.jp = "扉が開いたら、パーツを取る", .en = "The door opens: take the part."}},

    {.stage = 20, .picture = "d61fire", .text = {.jp = "暖炉のそばのメモを取り、アイテムの画面で開く（何も書かれていない）", .en = "Take the memo by the fireplace and unfold it in its close-up: it is blank."}},
    {.stage = 20, .text = {.jp = "果物の種類ごとの数を数える", .en = "Count the fruits of each kind in the bowl."}},
    {.stage = 20, .text = {.jp = "左の戸棚の上の扉の数字を果物の数に合わせて、決定を押す", .en = "Set the digits of the left cupboard's upper door to the numbers of fruits, then press enter."}},
    {.stage = 20, .text = {.jp = "扉が開いたら、パーツを取る", .en = "The door opens: take the part."}},

    {.stage = 21, .text = {.jp = "キッチンへ戻り、食器洗い機で汚れた皿を洗う（2枚とも）", .en = "Go back to the kitchen and wash the dirty dishes in the dishwasher (both of them)."}},
    {.stage = 21, .text = {.jp = "洗った皿に書かれた文字を読む", .en = "Read the letters on the washed dishes."}},
    {.stage = 21, .text = {.jp = "リビングのストーブで、白紙のメモを選んで火にかざす", .en = "At the living room's stove, select the blank memo and hold it to the fire."}},
    {.stage = 21, .picture = "d61doorLD_btn", .text = {.jp = "書斎の左の戸棚の下の扉の文字を皿の文字に合わせて、決定を押す", .en = "In the study, set the letters of the left cupboard's lower door to the dishes' word, then press enter."}},
    {.stage = 21, .text = {.jp = "扉が開いたら、箱の鍵を取る", .en = "The door opens: take the box key."}},

    {.stage = 22, .text = {.jp = "左の戸棚の上の扉の中の箱を、箱の鍵を選んで開ける", .en = "Inside the left cupboard's upper door, select the box key and unlock the box."}},
    {.stage = 22, .text = {.jp = "箱のランプが灯る順番を見る", .en = "Watch the order in which the box's lamps light."}},
    {.stage = 22, .picture = "d61sideBtn", .text = {.jp = "サイドテーブルを開け、ボタンをランプの順に押して、決定を押す", .en = "Open the side table, press its buttons in the lamps' order, then press enter."}},
    {.stage = 22, .text = {.jp = "開いたら、パーツを取る", .en = "It opens: take the part."}},

    {.stage = 23, .text = {.jp = "戸棚の中の2枚の印のカードで、パーツの印がどの場所に入るかを見る", .en = "On the two mark cards in the cupboards, see which place each part's mark belongs to."}},
    {.stage = 23, .text = {.jp = "階段の部屋へ下り、出口の扉のパーツのパネルを開く", .en = "Go down to the stair room and open the parts panel of the exit door."}},
    {.stage = 23, .picture = "d32doorParts0", .text = {.jp = "パーツを1つずつ選び、印の合う場所にはめる", .en = "Select the parts one by one and put each into the place of its mark."}},

    {.stage = 24, .text = {.jp = "白紙のメモをまだ火にかざしていなければ、リビングのストーブでかざす", .en = "If the blank memo has not been held to a fire yet, hold it to the living room's stove."}},
    {.stage = 24, .text = {.jp = "メモに浮かんだ数字を見る", .en = "Look at the number that appeared on the memo."}},
    {.stage = 24, .picture = "d32doorBtn1", .text = {.jp = "出口の扉のキーパッドでその数字を押して、決定を押す", .en = "On the exit door's keypad, press that number, then the enter button."}},
    {.stage = 24, .text = {.jp = "扉が開き、脱出！", .en = "The door opens: you are out!"}},
};
// clang-format on

}  // namespace

// The view points at a constexpr array with static storage, so it stays valid for the whole run
// and copies nothing. Row order matters: stageOf in Pages.cpp picks the rows of one stage and
// numbers them as they come, so moving a row renumbers the steps and the picture captions. In
// stage 14 the pictures sit on the second and fourth rows and get the captions "Step 2" and "Step
// 4". A lock stage also shows its clue's picture, which leaves room for one picture among its
// rows; a stage without a lock can carry two.
std::span<const Step> stageSteps() { return steps; }

}  // namespace pages
