#include "state/Globals.h"

loom::Size winSize{};
int headerAdheight = 0;
std::string playtime;
float playSecond = 0;
