#include "Classes/HeadlessGestures.h"

#include "Classes/UI/Keyboard.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UILayoutDump.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// A drag's step a frame, and a wheel notch's drag, in pixels: the window's.
constexpr int kDragStepPixels = 20;
constexpr int kWheelNotchPixels = 60;

// Takes "@FRAMES" off the end of `value` when it is there: false when it is malformed.
bool TakeFrames(std::string& value, HostGestureStep& step) {
    const size_t at = value.rfind('@');
    if (at == std::string::npos)
        return true;
    const std::string frames = value.substr(at + 1);
    if (frames.empty() || frames.size() > 6 ||
        frames.find_first_not_of("0123456789") != std::string::npos)
        return false;
    step.afterFrames = std::atoi(frames.c_str());
    value.erase(at);
    return step.afterFrames >= 1 && step.afterFrames <= 100000;
}

// A signed whole number of at most `limit` in size.
bool ReadSigned(const std::string& digits, int limit, int& out) {
    const size_t start = !digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    if (digits.size() == start || digits.size() - start > 6 ||
        digits.find_first_not_of("0123456789", start) != std::string::npos)
        return false;
    out = std::atoi(digits.c_str());
    return out >= -limit && out <= limit;
}

// "STATE:#PATH" then, when `rest` is asked for, ":REST": the state, the path's end and the rest.
bool SplitWidgetStep(std::string value, HostGestureStep& step, std::string* rest) {
    const size_t mark = value.find(":#");
    if (mark == std::string::npos || mark == 0)
        return false;
    step.state = value.substr(0, mark);
    std::string path = value.substr(mark + 2);
    if (rest != nullptr) {
        const size_t colon = path.rfind(':');
        if (colon == std::string::npos)
            return false;
        *rest = path.substr(colon + 1);
        path.erase(colon);
    }
    if (path.empty() || path.find_first_of(":\t\n") != std::string::npos)
        return false;
    step.gesture.widget = path;
    return true;
}

bool EndsPath(const std::string& path, const std::string& end) {
    return path == end || (path.size() > end.size() &&
                           path.compare(path.size() - end.size(), end.size(), end) == 0 &&
                           path[path.size() - end.size() - 1] == '/');
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

bool Centre(const std::string& rect, float& x, float& y) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::istringstream in(rect);
    if (!(in >> x0 >> y0 >> x1 >> y1))
        return false;
    x = (x0 + x1) / 2.0f;
    y = (y0 + y1) / 2.0f;
    return true;
}

// A dialog's close control: a button whose name says close, exit or back (not a backdrop).
bool IsCloseName(std::string name) {
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.find("background") != std::string::npos || name.find("button") == std::string::npos)
        return false;
    // A dialog's Cancel dismisses it as its close button would (the nickname, the system
    // dialogs, the gear details).
    return name.find("close") != std::string::npos || name.find("exit") != std::string::npos ||
           name.find("back") != std::string::npos || name.find("cancel") != std::string::npos;
}

// The object at a path of the hierarchy ("Root/Child/..."), or null.
ferrox::Ref<OndraEngine::GameObject> ObjectAt(const std::string& path) {
    const size_t slash = path.find('/');
    ferrox::Ref<OndraEngine::GameObject> root =
        OndraEngine::GameObject::Find(ferrox::NewString(path.substr(0, slash)).Get());
    if (!root || slash == std::string::npos)
        return root;
    ferrox::Ref<OndraEngine::Transform> found =
        root->get_transform()->Find(ferrox::NewString(path.substr(slash + 1)).Get());
    return found ? found->get_gameObject() : ferrox::Ref<OndraEngine::GameObject>();
}

// A dialog's own click blocker: the backdrop a blocking dialog (the tutorial's) closes on, so
// the back key closes it as any tap would.
// A dialog's backdrop button over the whole window ("BackgroundButton").
bool IsBackdropButtonName(std::string name) {
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("background") != std::string::npos && name.find("button") != std::string::npos;
}

bool IsClickBlockerName(const std::string& name) {
    static const std::string blocker = "ClickBlocker";
    return name.size() >= blocker.size() &&
           name.compare(name.size() - blocker.size(), blocker.size(), blocker) == 0;
}

// The top dialog's close button, as drawn now: among the drawn dialogs the one whose widgets
// draw last, and in it the close button drawn last (or, for a dialog without one, its own click
// blocker, else its backdrop button). Empty when no dialog shows, "-" when the top one has neither.
std::string TopDialogCloseButton() {
    std::istringstream in(Vorn::UI::Widgets::DescribeDrawnWidgets());
    std::vector<std::string> dialogs;
    std::vector<std::pair<int, std::string>> widgets; // order, path
    std::vector<std::string> buttons;
    std::vector<std::string> taps; // buttons without a face of their own: backdrops, blockers
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() >= 2 && f[0] == "dialog")
            dialogs.push_back(f[1]);
        else if (f.size() >= 4 && f[0] == "widget")
            widgets.emplace_back(std::atoi(f[1].c_str()), f[3]);
        else if (f.size() >= 4 && f[0] == "button")
            buttons.push_back(f[1]);
        else if (f.size() >= 3 && f[0] == "tap")
            taps.push_back(f[1]);
    }
    // A dialog that takes no tap (the tutorial's plate while it does not block) is not the top
    // one: the back key goes to the dialog under it, as a tap beside the plate would.
    const auto takesTaps = [&](const std::string& dialog) {
        for (const std::vector<std::string>* list : {&buttons, &taps})
            for (const std::string& button : *list)
                if (button.compare(0, dialog.size() + 1, dialog + "/") == 0)
                    return true;
        return false;
    };
    std::string top;
    int topOrder = -1;
    for (const std::string& dialog : dialogs)
        if (takesTaps(dialog))
            for (const auto& [order, path] : widgets)
                if (order > topOrder && path.compare(0, dialog.size() + 1, dialog + "/") == 0) {
                    topOrder = order;
                    top = dialog;
                }
    if (top.empty())
        return {};
    std::string close;
    for (const std::string& button : buttons)
        if (button.compare(0, top.size() + 1, top + "/") == 0 &&
            IsCloseName(button.substr(button.rfind('/') + 1)))
            close = button;
    if (close.empty())
        for (const std::vector<std::string>* list : {&buttons, &taps})
            for (const std::string& button : *list)
                if (button.compare(0, top.size() + 1, top + "/") == 0 &&
                    IsClickBlockerName(button.substr(button.rfind('/') + 1)))
                    close = button;
    // A notice closed by a tap anywhere (its dim backdrop button, as the claimed goal's and the
    // loyalty's) is closed so by the back key too.
    if (close.empty())
        for (const std::string& button : buttons)
            if (button.compare(0, top.size() + 1, top + "/") == 0 &&
                IsBackdropButtonName(button.substr(button.rfind('/') + 1)))
                close = button;
    return close.empty() ? "-" : close;
}

} // namespace

std::string ParseWidgetTap(const char* given, HostGestureStep& step) {
    std::string value = given;
    if (!TakeFrames(value, step) || !SplitWidgetStep(value, step, nullptr))
        return "-tap needs a screen state and a widget: STATE:#PATH";
    return {};
}

std::string ParseDrag(const char* given, HostGestureStep& step) {
    const std::string form =
        "-drag needs a screen state, a widget and a distance: STATE:#PATH:DX,DY";
    std::string value = given;
    std::string distance;
    if (!TakeFrames(value, step) || !SplitWidgetStep(value, step, &distance))
        return form;
    const size_t comma = distance.find(',');
    if (comma == std::string::npos ||
        !ReadSigned(distance.substr(0, comma), 10000, step.gesture.dragX) ||
        !ReadSigned(distance.substr(comma + 1), 10000, step.gesture.dragY) ||
        (step.gesture.dragX == 0 && step.gesture.dragY == 0))
        return form + ", DX and DY pixels from -10000 to 10000, not both 0";
    step.gesture.stepPixels = kDragStepPixels;
    return {};
}

std::string ParseWheel(const char* given, HostGestureStep& step) {
    const std::string form =
        "-wheel needs a screen state, a widget and notches: STATE:#PATH:NOTCHES";
    std::string value = given;
    std::string notches;
    int turned = 0;
    if (!TakeFrames(value, step) || !SplitWidgetStep(value, step, &notches) ||
        !ReadSigned(notches, 100, turned) || turned == 0)
        return form + ", NOTCHES from -100 to 100, not 0";
    // Turned towards the user (down) the content moves up, as under a finger moving up.
    step.gesture.dragY = -turned * kWheelNotchPixels;
    step.gesture.stepPixels = kDragStepPixels;
    return {};
}

std::string ParseKey(const char* given, HostGestureStep& step) {
    std::string value = given;
    const size_t colon = value.rfind(':');
    if (!TakeFrames(value, step) || colon == std::string::npos || colon == 0 ||
        value.substr(value.rfind(':') + 1) != "Escape")
        return "-key needs a screen state and a key: STATE:Escape";
    step.state = value.substr(0, value.rfind(':'));
    step.gesture.key = "Escape";
    return {};
}

bool FindWidgetCentre(const std::string& records, const std::string& end, float& x, float& y,
                      std::string& error) {
    std::istringstream in(records);
    std::string button, buttonFace, tap, widget, widgetClip;
    std::vector<std::pair<std::string, std::string>> clips; // a widget's path, its clip
    float width = 0, height = 0;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() >= 3 && f[0] == "screen") {
            width = std::strtof(f[1].c_str(), nullptr);
            height = std::strtof(f[2].c_str(), nullptr);
        } else if (f.size() >= 4 && f[0] == "button" && EndsPath(f[1], end)) {
            button = f[3];
            buttonFace = f[2];
        } else if (f.size() >= 3 && f[0] == "tap" && EndsPath(f[1], end)) {
            tap = f[2];
        } else if (f.size() >= 7 && f[0] == "widget") {
            clips.emplace_back(f[3], f[6]);
            if (EndsPath(f[3], end)) {
                widget = f[4];
                widgetClip = f[6];
            }
        }
    }
    const std::string& rect = !button.empty() ? button : !tap.empty() ? tap : widget;
    if (rect.empty() || !Centre(rect, x, y)) {
        error = "no drawn widget's path ends in \"" + end + "\"";
        return false;
    }
    if (x < 0 || y < 0 || x >= width || y >= height) {
        error = "the widget \"" + end + "\" lies off the screen (" + rect + ")";
        return false;
    }
    // A widget its panel cuts off (a list's row scrolled out of its window) is not there to tap.
    std::string clip = button.empty() ? (tap.empty() ? widgetClip : "-") : "-";
    for (const auto& [path, widgetsClip] : clips)
        if (!button.empty() && path == buttonFace)
            clip = widgetsClip;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::istringstream box(clip);
    if (clip != "-" && box >> x0 >> y0 >> x1 >> y1 && (x < x0 || x > x1 || y < y0 || y > y1)) {
        error = "the widget \"" + end + "\" lies outside its panel's window (" + rect + " beside " +
                clip + ")";
        return false;
    }
    return true;
}

const char* PressBackKey() {
    if (KeyboardDelegate::Exists() && KeyboardDelegate::Instance().Active()) {
        KeyboardDelegate::Instance().TextInputCancel();
        return "keyboard";
    }
    if (ferrox::Ref<UIInput> input = UIInput::selection; input && OndraEngine::IsAlive(input)) {
        input->set_isSelected(false);
        return "input";
    }
    // A dialog open: its close button, as a tap would; one without leaves the screen as it is.
    const std::string close = TopDialogCloseButton();
    if (close == "-")
        return "none";
    if (!close.empty()) {
        if (ferrox::Ref<OndraEngine::GameObject> button = ObjectAt(close)) {
            button->SendMessage(ferrox::NewString("OnClick").Get(), nullptr,
                                OndraEngine::SendMessageOptions::DontRequireReceiver);
            return "dialog";
        }
        return "none";
    }
    namespace Runner = Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner;
    return Runner::Run("NavigateBack") == Runner::RunResult::Ran ? "back" : "none";
}
