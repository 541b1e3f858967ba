/*
 * Looks up display texts by key in one fixed table and hands them out in the current language. Get
 * and Has search through Find; for a missing key Get falls back on Unknown, which logs and
 * remembers it, and Format fills arguments into whatever Get returned. The current language and
 * its revision counter are shared static state, changed here by SetLanguage alone. The remaining
 * functions list the keys, convert between Language and its names, or derive a language from
 * locale settings, without touching that state.
 */
#include "core/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/base/Log.h"

namespace ca {

namespace {

// One text: its key and its wording in each language. Another language would need a field here and
// a branch in Get, Parse, Name and FromLocale.
struct Entry {
  std::string key;
  std::string zh;
  std::string en;
};

// One entry per text the player reads. Keep each subsystem's texts in its
// own section, keys prefixed by the section, so that additions from
// different places do not meet. "{0}", "{1}" are Format's arguments.
const std::vector<Entry>& Table() {
  // Built on the first call and const from then on, so the pointers, references and views that
  // Find, Get and Keys hand out stay valid while the program runs, and a static object elsewhere
  // may ask for texts during its own start-up.
  static const std::vector<Entry> table = {
      // Shared words
      {"common.loading", "加载中…", "LOADING..."},
      {"common.back", "返回", "BACK"},
      {"common.next", "下一步", "NEXT"},
      {"common.yes", "确定", "YES"},
      {"common.no", "取消", "NO"},
      {"common.ok", "好的", "OK"},
      {"common.close", "关闭", "CLOSE"},
      {"common.gold", "金币", "GOLD"},
      {"common.cash", "现金", "CASH"},
      {"common.rank", "等级", "RANK"},

      // Driving controls
      {"controls.brake", "刹车", "BRAKE"},
      {"controls.gas", "油门", "GAS"},
      {"controls.handbrake", "手刹", "HAND"},
      {"controls.boost", "氮气", "N2O"},
      {"controls.reverse", "倒车", "R"},

      // Race HUD
      {"hud.health", "生命", "HEALTH"},
      {"hud.bestAir", "最佳滞空", "BEST AIR"},
      {"hud.airTime", "滞空时间 {0}", "Air time {0}"},
      {"hud.addTime", "点击加 20 秒", "TAP FOR +20 SECONDS"},
      {"hud.cameraTutorial", "在屏幕上拖动即可绕车转动镜头，滚轮缩放。",
       "Drag across the screen to swing the camera round your car; scroll to zoom."},
      {"hud.gotIt", "知道了", "GOT IT"},
      {"hud.camera", "视角", "CAM"},
      {"hud.repair", "修理", "FIX"},
      {"hud.reset", "复位", "RESET"},
      {"hud.changeCar", "换车", "CAR"},
      {"hud.ready", "准备", "READY"},
      {"hud.go", "出发！", "GO!"},
      {"hud.mission", "任务", "MISSION"},
      {"hud.startNow", "立即开始", "START NOW"},
      {"hud.pause", "II", "II"},

      // Result screen, revive prompt, pause menu
      {"result.won", "关卡完成！", "LEVEL COMPLETE!"},
      {"result.failed", "挑战失败", "LEVEL FAILED"},
      {"result.goldEarned", "金币 +", "GOLD +"},
      {"result.retry", "重玩", "RETRY"},
      {"result.nextLevel", "下一关", "NEXT LEVEL"},
      {"result.menu", "主菜单", "MENU"},
      {"result.skip", "跳过本关（500 金币）", "SKIP LEVEL  (500 GOLD)"},
      {"result.skipQuestion", "花费 500 金币跳过本关？", "Skip this level for 500 gold?"},
      {"result.rateQuestion", "喜欢撞车竞技场吗？去商店给我们评个分吧！", "Enjoying Crash Arena? Rate us in the store!"},
      {"result.rateNow", "去评分", "RATE NOW"},
      {"result.rateNever", "不再提醒", "DON'T ASK AGAIN"},
      {"result.rateLater", "以后再说", "LATER"},
      {"revive.title", "继续？", "CONTINUE?"},
      {"revive.offer", "看一段视频，满血继续比赛。", "Watch a video to drive on with full health."},
      {"revive.watch", "看视频", "WATCH VIDEO"},
      {"revive.giveUp", "不了，谢谢", "NO THANKS"},
      {"pause.title", "暂停", "PAUSED"},
      {"pause.resume", "继续比赛", "RESUME"},
      {"pause.restart", "重新开始", "RESTART"},
      {"pause.menu", "主菜单", "MAIN MENU"},

      // Ads: the treasure box and the house ads
      {"box.title", "宝箱", "TREASURE BOX"},
      {"box.hint", "快速点击，装满进度条就能打开宝箱！", "Tap fast to fill the bar and open the box!"},
      {"box.tap", "点击！", "TAP!"},
      {"ads.videoTitle", "撞车竞技场 · 新车上线", "CRASH ARENA · NEW CARS"},
      {"ads.videoBody", "看完视频即可领取奖励", "Watch to the end for your reward"},
      {"ads.videoCountdown", "{0} 秒后获得奖励", "Reward in {0} s"},
      {"ads.interstitialBody", "更多坡道，更多车，更多撞击！", "More ramps, more cars, more crashes!"},

      // Track objects
      {"hud.gateHint", "跟着发光的关卡门走", "FOLLOW THE GLOWING GATES"},

      // Cars and the race HUD's speed, lap and position
      {"cars.lap", "圈数", "LAP"},
      {"cars.position", "名次", "POS"},
      {"cars.speedUnit", "公里/时", "km/h"},

      // Menus
      {"menu.title", "撞车竞技场", "CRASH ARENA"},
      {"menu.play", "开始游戏", "PLAY"},
      {"menu.settings", "设置", "SETTINGS"},
      {"menu.freeGold", "免费金币", "FREE GOLD"},
      {"menu.moreGames", "更多游戏", "MORE GAMES"},
      {"menu.quit", "退出", "QUIT"},
      {"garage.title", "车库", "GARAGE"},
      {"garage.hint", "选好车辆后进入模式选择", "Pick your car, then choose a mode"},
      {"garage.buy", "购买", "BUY"},
      {"garage.upgrade", "升级", "UPGRADE"},
      {"garage.fullyUpgraded", "已满级", "FULLY UPGRADED"},
      {"garage.locked", "未解锁", "LOCKED"},
      {"garage.speed", "速度", "SPEED"},
      {"garage.acceleration", "加速", "ACCELERATION"},
      {"garage.control", "操控", "HANDLING"},
      {"garage.n2o", "氮气", "NITRO"},
      {"mode.title", "选择模式", "CHOOSE A MODE"},
      {"mode.free", "自由驾驶", "FREE DRIVE"},
      {"mode.freeInfo", "在开阔场地随意驰骋", "Drive anywhere in an open area"},
      {"mode.level", "关卡模式", "LEVELS"},
      {"mode.levelInfo", "闯过一个个关卡", "Beat the numbered levels"},
      {"mode.mega", "巨型坡道", "MEGA RAMP"},
      {"mode.megaInfo", "挑战超大坡道赛道", "Take on the giant ramp course"},
      {"env.title", "选择场地", "CHOOSE AN ARENA"},
      {"env.arena1", "场地 1", "ARENA 1"},
      {"env.arena2", "场地 2", "ARENA 2"},
      {"env.arena3", "场地 3", "ARENA 3"},
      {"env.locked", "未解锁", "LOCKED"},
      {"level.title", "选择关卡", "CHOOSE A LEVEL"},

      // Menu popups
      {"popup.buyCar", "购买这辆车？", "BUY THIS CAR?"},
      {"popup.upgradeCar", "升级这辆车？", "UPGRADE THIS CAR?"},
      {"popup.price", "价格", "PRICE"},
      {"popup.outOfCash", "金币不足", "NOT ENOUGH GOLD"},
      {"popup.missing", "还差", "MISSING"},
      {"popup.youHave", "现有", "YOU HAVE"},
      {"popup.unlockArena", "解锁这个场地？", "UNLOCK THIS ARENA?"},
      {"popup.congrats", "恭喜！", "CONGRATULATIONS!"},
      {"popup.reward", "奖励", "REWARD"},
      {"popup.collect", "领取", "COLLECT"},
      {"popup.freeGold", "暂时没有免费金币，请稍后再来。", "No free gold right now. Come back later."},
      {"popup.rankUp", "升级了！", "RANK UP!"},
      {"popup.newRank", "新等级", "NEW RANK"},
      {"popup.unlockLevel", "解锁下一关？", "UNLOCK THE NEXT LEVEL?"},
      {"popup.unlock", "解锁", "UNLOCK"},
      {"popup.noVideo", "暂时没有视频", "NO VIDEO AVAILABLE"},
      {"rate.question", "喜欢这款游戏吗？", "ENJOYING THE GAME?"},
      {"rate.yes", "喜欢", "YES!"},
      {"rate.later", "以后再说", "LATER"},
      {"rate.invite", "给我们打个分吧！", "PLEASE RATE US!"},
      {"rate.rate", "去评分", "RATE"},
      {"rate.never", "不再提示", "NEVER"},

      // Settings popup
      {"settings.title", "设置", "SETTINGS"},
      {"settings.controls", "操控方式", "CONTROLS"},
      {"settings.buttons", "按键", "BUTTONS"},
      {"settings.tilt", "重力感应", "TILT"},
      {"settings.steering", "方向盘", "WHEEL"},
      {"settings.sound", "声音", "SOUND"},
      {"settings.racing", "竞速操控", "RACING"},
      {"settings.racingHint", "关闭时为漂移操控", "off: drift handling"},
      {"settings.on", "开", "ON"},
      {"settings.off", "关", "OFF"},
      {"settings.language", "语言", "LANGUAGE"},
      {"settings.graphics", "画质", "GRAPHICS"},
      {"settings.low", "低", "LOW"},
      {"settings.medium", "中", "MEDIUM"},
      {"settings.high", "高", "HIGH"},
      // Each language's name in its own language, the same in both tables.
      {"settings.chinese", "中文", "中文"},
      {"settings.english", "English", "English"},
  };
  return table;
}

// Scans the table from the top, so the first of two entries with the same key would win; null
// means the key is missing.
const Entry* Find(std::string_view key) {
  for (const Entry& e : Table())
    if (e.key == key) return &e;
  return nullptr;
}

// The unknown keys shown so far: each is logged once, and the key itself is
// what Get hands out for it.
const std::string& Unknown(std::string_view key) {
  // std::less<> lets find compare a string_view without building a string first. A set's elements
  // stay where they are when others are added, so a reference returned earlier survives later
  // misses.
  static std::set<std::string, std::less<>> unknown;
  auto it = unknown.find(key);
  if (it == unknown.end()) {
    it = unknown.emplace(key).first;
    Log::Warning("StringTable: no text for \"" + *it + "\"; the key is shown instead");
  }
  return *it;
}

}  // namespace

void StringTable::SetLanguage(Language language) {
  // Choosing the language already in use leaves the revision alone, so texts that watch it are not
  // rewritten for nothing.
  if (language == current_) return;
  current_ = language;
  ++revision_;
}

// Asks Find rather than Get, so testing for a missing key neither logs it nor adds it to the
// unknown ones.
bool StringTable::Has(std::string_view key) { return Find(key) != nullptr; }

const std::string& StringTable::Get(std::string_view key) { return Get(key, current_); }

const std::string& StringTable::Get(std::string_view key, Language language) {
  const Entry* e = Find(key);
  if (!e) return Unknown(key);
  return language == Language::zh ? e->zh : e->en;
}

// Works in one pass over the bytes of the pattern, copying each unless a placeholder starts there.
// That holds for Chinese text too, since no byte of a multi-byte UTF-8 character equals '{', '}'
// or a digit. Inserted arguments are not scanned again, so a "{1}" inside an argument is kept as
// it is. For an unknown key, the key itself becomes the pattern.
std::string StringTable::Format(std::string_view key, std::initializer_list<std::string_view> args) {
  const std::string& pattern = Get(key);
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Matches exactly one digit between braces, so indexes run from 0 to 9 and "{10}" is copied as
    // plain text. The length test comes before the look at i + 2, so a '{' near the end does not
    // read past it.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
        pattern[i + 1] <= '9') {
      size_t index = static_cast<size_t>(pattern[i + 1] - '0');
      // An index beyond the arguments falls through to the plain copy below, which writes the '{';
      // the digit and the '}' follow in the next rounds.
      if (index < args.size()) {
        out += *(args.begin() + index);
        // Skips the '{' and the digit; the loop's own step skips the '}'. In "Reward in {0} s" the
        // '{' is at 10, so i becomes 12 and then 13, the space behind the placeholder.
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

// The views point at the table's own strings and come in table order.
std::vector<std::string_view> StringTable::Keys() {
  std::vector<std::string_view> keys;
  for (const Entry& e : Table()) keys.push_back(e.key);
  return keys;
}

// Takes the exact lower-case names; "ZH" or "zh_CN" gives nullopt, which leaves the fallback to
// the caller.
std::optional<Language> StringTable::Parse(std::string_view name) {
  if (name == "zh") return Language::zh;
  if (name == "en") return Language::en;
  return std::nullopt;
}

const char* StringTable::Name(Language language) { return language == Language::zh ? "zh" : "en"; }

Language StringTable::FromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    // An empty variable counts as unset, so the next one decides: with LC_ALL empty, LC_MESSAGES
    // null and LANG "zh_CN.UTF-8" the result is Chinese.
    if (!value || !*value) continue;
    std::string_view v(value);
    // The first set value settles it: "C" in LC_ALL gives English even if LANG is "zh_TW".
    return v.substr(0, 2) == "zh" ? Language::zh : Language::en;
  }
  return Language::zh;
}

Language StringTable::FromSystemLocale() {
  // getenv gives null for an unset variable, which FromLocale skips.
  return FromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace ca
