// MirVel_ShowMenu: shows a menu at the mouse or at a layout point, with the keys held, and answers
// the selection text; a menu that needs keys that are not held queues its default script instead.
#include <algorithm>
#include <limits>

#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_Prefs.h"
#include "core/Plugin_ScriptList.h"
#include "core/Plugin_StepDefinition.h"
#include "core/Plugin_Variables.h"
#include "menus/Plugin_LayoutGeometry.h"
#include "menus/Plugin_MenuConfigLock.h"
#include "menus/Plugin_MenuDisplay.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_MenuParameters.h"
#include "menus/Plugin_Menus.h"
#include "menus/Plugin_MouseHook.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"
#include "win/InputState.h"

namespace {

// A coordinate parameter: absent, empty or negative is not given; a "!" marks a raw coordinate,
// read from the characters of "0123456789-." only.
LayoutCoordinate coordinateParameter(const QorVariableArray& params, const wchar_t* name) {
    // For example, "!12" is raw and filters to 12. "5000000000" clamps to the int32 maximum. "-5"
    // or "!-5" stays not given, although the raw flag is already set in the second case.
    ucstring text = namedTextParameter(params, name);
    LayoutCoordinate coordinate;
    if (text.empty()) return coordinate;
    // raw is set before the negative check. A rejected value can therefore still carry raw, but it
    // has no effect because given stays false.
    coordinate.raw = text.find(L'!') != ucstring::npos;
    if (coordinate.raw) text = stringFilter(text, L"0123456789-.");
    const std::int64_t value = stringToInteger(text);
    if (value < 0) return coordinate;
    coordinate.given = true;
    // Values above the int32 maximum are held at the maximum, not wrapped.
    coordinate.value = static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
    return coordinate;
}

// Any other text, including an empty or absent Align, gives left alignment.
std::int16_t alignmentParameter(const QorVariableArray& params) {
    const ucstring align = stringNormalize(namedTextParameter(params, L"Align"));
    if (align == L"RIGHT") return PluginMenuAlignRight;
    if (align == L"CENTER") return PluginMenuAlignCenter;
    return PluginMenuAlignLeft;
}

// The high bit 0x8000 of GetKeyState is set while the key is down. VK_MENU, the Alt key, maps to
// the Opt flag. ShowMenuImp compares the combined bits exactly against the menu's modifiers.
std::int16_t modifierKeysHeld() {
    std::int16_t keys = 0;
    if (win::GetKeyState(win::VK_SHIFT) & 0x8000) keys |= PluginMenuModifierShift;
    if (win::GetKeyState(win::VK_CONTROL) & 0x8000) keys |= PluginMenuModifierCtrl;
    if (win::GetKeyState(win::VK_MENU) & 0x8000) keys |= PluginMenuModifierOpt;
    return keys;
}

// menuScreenPoint uses the noted mouse point wherever Left or Top is not given. With a null
// session, the part heights stay default-constructed instead of the stored ones.
win::POINT menuScreenPoint(const LayoutCoordinate& left, const LayoutCoordinate& top, const MousePositionNote& note,
                           const LayoutViewState& view, const PluginVariables* pluginVars) {
    win::POINT defaultPoint;
    defaultMousePoint(note, &defaultPoint.x, &defaultPoint.y);
    const LayoutHostVersion version = LayoutHostVersion::current();
    const LayoutWindows windows = readLayoutWindows(LayoutGeometryUse::Show, version);
    LayoutPartHeights heights;
    if (pluginVars != nullptr)
        heights = {pluginVars->headerHeight(), pluginVars->bodyHeight(), pluginVars->footerHeight()};
    return layoutToScreen(left, top, defaultPoint, view, heights, windows, version);
}

// Any answer from showMenu that contains "Nothing\rNothing" counts as no selection. This drives
// the optional reclick.
bool nothingChosen(const ucstring& answer) { return answer.find(L"Nothing\rNothing") != ucstring::npos; }

// The menu needs keys that are not held: its default script is queued under its name when it has
// one. Answers the result text; a failure goes to *error.
ucstring queueDefaultScript(PluginMenuIterator menu, const PluginPrefs& prefs, ucstring* error) {
    // A menu without both a script and a database answers a plain text and sets no error, so the
    // caller shows it as the result.
    const ucstring& script = menu->script();
    const ucstring& database = menu->database();
    if (script.empty() || database.empty())
        return L"Menu not shown; No action taken: Required Modifier Keys not pressed and DefaultDB/DefaultScript not "
               L"defined.";
    FMPScriptList* scripts =
        menuScriptList(L"Could not get FMPScripts Config Var: ", L"FMPScripts Config Var is NULL.", error);
    // When menuScriptList fails, *error already holds its text and scripts is null. Otherwise
    // addEvent's returned text replaces *error, and empty means the script was queued.
    if (scripts != nullptr) {
        *error = scripts->addEvent(menu->userName(), database, script, menu->userValue(), kMenuScriptPriority,
                                   kMenuScriptControl);
    }
    // On failure the answer is empty and *error is left for ShowMenuImp to return. The dialog is
    // shown only if the store flag or the preference is on.
    if (!error->empty()) {
        if (mutablePluginMenus()->popupMenuErrors() || prefs.booleanPref(L"PopupMenuErrors", false))
            showMenuErrorDialog(*error);
        return ucstring();
    }
    return L"Calling script '" + script + L"' in database '" + database + L"'.";
}

// The Show Menu step's list choice at position 3 as the word the worker reads.
void addAlignFromChoice(QorVariableArray& params) {
    QorVariableArray::const_iterator choice;
    // Position 3 is the step's Align list: 2 is Center and 3 is Right. 1, the unset "0", and a
    // missing entry all give Left.
    const std::int64_t number = params.variableAtIndex(3, choice) ? choice->variableAsInteger() : 0;
    params.addStringVariable(L"Align", number == 2 ? L"Center" : number == 3 ? L"Right" : L"Left");
}

}  // namespace

ucstring ShowMenuImp(const fmx::ExprEnv& environment, PluginVariables* pluginVars, QorVariableArray& params,
                     QorVariable& resultVar) {
    // The mouse position is noted before waiting up to kMenuLockWaitMsec for the lock. The default
    // menu point is therefore where the mouse was when the call began.
    const MousePositionNote note = noteMousePosition();
    const ucstring name = menuNameParameter(params, L"Name");
    // Name is the only required input. Every other parameter falls back to a default: the mouse
    // point, left alignment, or a MinWidth from namedIntegerParameter.
    if (name.empty()) return L"You must specify the name of the menu to show ('Name' parameter).";
    const LayoutCoordinate left = coordinateParameter(params, L"Left");
    const LayoutCoordinate top = coordinateParameter(params, L"Top");
    const std::int16_t alignment = alignmentParameter(params);
    const std::int32_t minWidth = static_cast<std::int32_t>(namedIntegerParameter(params, L"MinWidth"));

    // Error dialogs of the show wait until the lock is let go (declared first, released last).
    MenuErrorDialogsDeferred errorDialogs;
    // The lock is held through the menu lookup, the show and the queueing of the default script.
    // The menu iterator is therefore used only while the lock is held.
    MenuConfigLockHold lock(kMenuLockWaitMsec);
    if (!lock.held()) return L"Could not get Plugin Config Lock: " + lock.error();
    ucstring error;
    const PluginPrefs* prefs =
        menuPluginPrefs(L"Could not get PluginPrefs Config Var: ", L"PluginPrefs Config Var is NULL.", &error);
    if (prefs == nullptr) return error;
    PluginMenus* store = mutablePluginMenus();
    bool found = false;
    const PluginMenuIterator menu = store->findMenu(name, &found);
    // menuMissingText becomes the error, and resultVar stays unset.
    if (!found) return menuMissingText(name);

    LayoutViewState view;
    // A view error does not stop the show. It is kept in error and returned together with the
    // answer, unless queueDefaultScript overwrites it.
    error = evaluateLayoutViewState(environment, &view);
    const win::POINT point = menuScreenPoint(left, top, note, view, pluginVars);
    const std::int16_t keys = modifierKeysHeld();
    // The last menu name is recorded in the session before the menu is shown, even if the default
    // script is queued instead.
    if (pluginVars != nullptr) pluginVars->mutableLastMenuName() = name;
    // With the "DisableMenuScaling" preference on, the menu is drawn at scale 1.0. Otherwise it
    // uses the layout zoom, so a 1.5 zoom gives a scale of 1.5.
    const float scale = prefs->booleanPref(L"DisableMenuScaling", false) ? 1.0f : view.zoom;
    // Clearing the click location before the show means the location read afterwards can only come
    // from a click made while this menu was open.
    clearLastMouseClickLocation();

    ucstring answer;
    // A menu with modifiers 0 is always shown. Otherwise the held keys must match exactly: a menu
    // needing Shift alone is not shown while Shift and Ctrl are both held.
    if (menu->modifiers() == 0 || menu->modifiers() == keys) {
        answer = store->showMenu(menu, point.x, point.y, keys, alignment, minWidth, scale, false);
        std::int32_t clickX = 0, clickY = 0;
        lastMouseClickLocation(&clickX, &clickY);
        // The reclick happens only when nothing was chosen, the "ReclickMouse" preference is on,
        // and a click was recorded with both coordinates non-zero.
        if (nothingChosen(answer) && prefs->booleanPref(L"ReclickMouse", false) && clickX != 0 && clickY != 0)
            clickMouse();
    } else {
        answer = queueDefaultScript(menu, *prefs, &error);
    }
    // The lock is released before errorDialogs, so deferred error dialogs appear only after other
    // callers can take the lock again.
    lock.release();
    errorDialogs.release();
    resultVar.setStringValue(answer);
    return error;
}

fmx::errcode ShowMenuFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                      fmx::Data& outResult) {
    // The function maps its five positions to Name, Left, Top, Align and MinWidth.
    return runFunctionCallback(
        __FILE__, "ShowMenu", environment, inParams, outResult, {L"Name", L"Left", L"Top", L"Align", L"MinWidth"},
        [&environment](PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
            return ShowMenuImp(environment, pluginVars, params, result);
        });
}

fmx::errcode ShowMenuScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                        fmx::Data& outResult) {
    // Position 3 is left unnamed so its list number is not read as Align text. addAlignFromChoice
    // then adds the word form of the choice.
    return runScriptStepCallback(
        __FILE__, "Show Menu", environment, inParams, outResult, {L"Name", L"Left", L"Top", L"", L"MinWidth"},
        [&environment](PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
            addAlignFromChoice(params);
            return ShowMenuImp(environment, pluginVars, params, result);
        });
}

const PluginFunctionRow& showMenuFunctionRow() {
    // Row 12 allows zero parameters, but ShowMenuImp still fails without a Name.
    static const PluginFunctionRow row = {
        12,
        "MirVel_ShowMenu",
        "MirVel_ShowMenu ( Name {; Left {; Top {; Align {; MinWidth }}}} )",
        "Show Menu sm MirVel Mir Vel|",
        "Show the named menu.",
        "    Name = The name of the menu to show.\r\n"
        "    Left = The horizontal layout coordinate for where the menu should appear.\r\n"
        "    Top = The vertical layout coordinate for where the menu should appear.\r\n"
        "    Align = Use \"Left\" [the default], \"Center\", or \"Right\" to specify how the menu aligns to the "
        "mouse or the above coordinates.\r\n"
        "    MinWidth = The minimum width in pixels for the menu.",
        0,
        kPluginNoParameterLimit,
        kPluginFunctionFlagsMenu,
        ShowMenuFunctionCallback};
    return row;
}

const PluginScriptStepRow& showMenuScriptStepRow() {
    // Step 5130 lists its positions in the order the callback's name list expects: target, Name,
    // Left, Top, the Align list, and MinWidth.
    static const PluginScriptStepRow row = {
        5130, "MirVel Show Menu",
        pluginStepDefinition({stepTarget("text"), stepCalc("Name", "text", true),
                              stepCalc("Left (Optional)", "number"), stepCalc("Top (Optional)", "number"),
                              stepList("Align", "0", false, {{1, "Left"}, {2, "Center"}, {3, "Right"}}),
                              stepCalc("Minimum Width (Optional)", "number")}),
        pluginFunctionDescription(showMenuFunctionRow()), ShowMenuScriptStepCallback};
    return row;
}
