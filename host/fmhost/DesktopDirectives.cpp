/*
 * Adds the desktop-facing directives to the interpreter's table. @user queues scripted menu,
 * dialog and file-choice actions, or sets modifier keys and mouse state. @show prints the last
 * modal text, @snapshot writes a picture, and @fault arms or clears file and stream failures.
 * Typed words become forms::UserAction values through dialogActionFrom and menuClickFrom.
 * addDesktopDirectives also hooks the forms layer back into the interpreter: misses print as "!
 * ...", and queued lines run as script lines. When input is an interactive terminal outside a
 * script, open menus and dialogs ask the person at the keyboard using numbered lists or action
 * lines.
 */
#include "DesktopDirectives.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CalcLine.h"
#include "Interpreter.h"
#include "Output.h"
#include "SnapshotPicture.h"
#include "Words.h"
#include "forms/DialogSnapshot.h"
#include "forms/MenuSnapshot.h"
#include "forms/ScriptedUser.h"
#include "io/FileStream.h"
#include "io/FileSystem.h"
#include "win/InputState.h"

namespace fmhost {

namespace {

// Decodes UTF-8 by its lead byte: 0xF0 and above takes three continuation bytes, 0xE0 two, 0xC0
// one, and anything else stands alone. Continuation bytes are not checked, and a sequence cut off
// by the end of the text keeps the bits read so far.
std::wstring wide(const std::string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The lead byte keeps only its payload bits. For the pilcrow C2 B6, 0xC2 & 0x1F is 0x02,
        // and (0x02 << 6) | 0x36 gives 0xB6.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra) && i + j < text.size(); ++j)
            code = (code << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
        out += static_cast<wchar_t>(code);
        i += j;
    }
    return out;
}

// Whole numbers from -1000000 to 1000000; anything else, including out-of-range values, gives
// nothing.
std::optional<int> coordinate(const std::string& word) {
    const auto value = parseWhole(word, -1000000, 1000000);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// "click ID", "type ID TEXT", "select ID N[,N...]", "check ID", "double-click ID N", "key enter|escape",
// "close", "run LINE", "idle [LEVEL]": the dialog action those words make, or nothing.
std::optional<forms::UserAction> dialogActionFrom(const std::string& words, int origin) {
    // The line splits as VERB ID TAIL: "type 12 Hello there" gives verb type, id 12 and tail
    // "Hello there".
    const size_t blank = words.find_first_of(" \t");
    const std::string verb = words.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : trim(words.substr(blank));
    const size_t idEnd = rest.find_first_of(" \t");
    const std::string id = rest.substr(0, idEnd);
    const std::string tail = idEnd == std::string::npos ? "" : trim(rest.substr(idEnd));
    // Every verb that names a control needs a numeric id within the 32-bit signed range.
    const bool idIsNumber = parseWhole(id, -2147483647LL, 2147483647LL).has_value();
    using forms::UserActionKind;
    if (verb == "close" && rest.empty()) return forms::dialogAction(UserActionKind::DialogClose);
    if (verb == "run" && !rest.empty()) return forms::dialogRunAction(wide(rest), origin);
    // idle becomes a run of the @idle directive, with a level from 0 to 255 when one is given.
    if (verb == "idle" && (rest.empty() || parseWhole(rest, 0, 255)))
        return forms::dialogRunAction(wide(rest.empty() ? "@idle" : "@idle " + rest), origin);
    if (verb == "key" && (rest == "enter" || rest == "escape"))
        return forms::dialogAction(UserActionKind::DialogKey, {}, wide(rest));
    // click and check take nothing after the id, so "click 5 now" is refused.
    if ((verb == "click" || verb == "check") && idIsNumber && tail.empty())
        return forms::dialogAction(verb == "click" ? UserActionKind::DialogClick : UserActionKind::DialogCheck, wide(id));
    if (verb == "type" && idIsNumber) {
        // The text runs to the end of the line; a pilcrow stands for a line break.
        std::wstring text = wide(tail);
        for (wchar_t& c : text) {
            if (c == L'\u00B6') c = L'\n';
        }
        return forms::dialogAction(UserActionKind::DialogType, wide(id), text);
    }
    // The selection is one word with no blanks, such as "select 4 1,3".
    if (verb == "select" && idIsNumber && !tail.empty() && tail.find_first_of(" \t") == std::string::npos)
        return forms::dialogAction(UserActionKind::DialogSelect, wide(id), wide(tail));
    // The count must lie between -1 and 1000000; it is parsed a second time to pass it on.
    if (verb == "double-click" && idIsNumber && parseWhole(tail, -1, 1000000))
        return forms::dialogAction(UserActionKind::DialogDoubleClick, wide(id), {},
                                   static_cast<int>(*parseWhole(tail, -1, 1000000)));
    return std::nullopt;
}

// "PATH #N": the Nth entry named PATH (N from 1); any other text names the first entry so named.
forms::UserAction menuClickFrom(const std::string& text) {
    // The last " #" is used, and it must not start the text. If what follows is not a number from
    // 1 to 1000000, the whole text, mark included, is the path: "Edit #2" names occurrence 2 of
    // Edit, while "Edit #x" names an entry called "Edit #x".
    const size_t mark = text.rfind(" #");
    if (mark != std::string::npos && mark > 0) {
        if (const auto occurrence = parseWhole(text.substr(mark + 2), 1, 1000000))
            return forms::menuClickAction(wide(trim(text.substr(0, mark))), static_cast<int>(*occurrence));
    }
    return forms::menuClickAction(wide(text));
}

// @user menu PATH [#N] | menu-outside | menu-run LINE | dialog ACTION | choose PATH... | choose-cancel |
// keys [shift] [ctrl] [alt] | mouse X Y | click BUTTON X Y
void userAction(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const size_t blank = arguments.find_first_of(" \t");
    const std::string action = arguments.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : trim(arguments.substr(blank));
    // words is nothing when splitWords cannot split the rest, so each branch that reads it tests
    // it first.
    const auto words = splitWords(rest);
    if (action == "menu" && !rest.empty()) {
        forms::queueUserAction(menuClickFrom(rest));
    } else if (action == "menu-run" && !rest.empty()) {
        // The script line's number goes with the queued line as its origin.
        forms::queueUserAction(forms::menuRunAction(wide(rest), line.number));
    } else if (action == "menu-outside" && rest.empty()) {
        forms::queueUserAction(forms::menuOutsideAction());
    } else if (action == "dialog" && !rest.empty()) {
        const std::optional<forms::UserAction> dialogAction = dialogActionFrom(rest, line.number);
        if (!dialogAction) {
            return in.report(line, "@user dialog takes click ID, type ID TEXT, select ID N[,N...], check ID, "
                                   "double-click ID N, key enter|escape, close, run LINE or idle [LEVEL]");
        }
        forms::queueUserAction(*dialogAction);
    } else if (action == "choose" && words && !words->empty()) {
        std::vector<std::wstring> paths;
        for (const std::string& path : *words) paths.push_back(wide(path));
        forms::queueUserAction(forms::chooseAction(paths));
    } else if (action == "choose-cancel" && rest.empty()) {
        forms::queueUserAction(forms::chooseCancelAction());
    } else if (action == "keys" && words) {
        // "none" is accepted and sets nothing, so "keys none" releases all three keys and "keys
        // shift none" holds only shift. Any other word refuses the whole line before
        // setModifierKeys is called.
        bool shift = false, ctrl = false, alt = false, known = true;
        for (const std::string& key : *words) {
            shift |= key == "shift";
            ctrl |= key == "ctrl";
            alt |= key == "alt";
            known &= key == "shift" || key == "ctrl" || key == "alt" || key == "none";
        }
        if (!known) return in.report(line, "@user keys takes shift, ctrl, alt or none");
        win::setModifierKeys(shift, ctrl, alt);
    } else if (action == "mouse" && words && words->size() == 2 && coordinate((*words)[0]) && coordinate((*words)[1])) {
        win::SetCursorPos(*coordinate((*words)[0]), *coordinate((*words)[1]));
    } else if (action == "click" && words && words->size() == 3 && coordinate((*words)[1]) && coordinate((*words)[2])) {
        const std::string& button = (*words)[0];
        if (button != "left" && button != "right" && button != "middle")
            return in.report(line, "@user click takes left, right or middle");
        const win::MouseButton pressed = button == "left"    ? win::MouseButton::Left
                                         : button == "right" ? win::MouseButton::Right
                                                             : win::MouseButton::Middle;
        win::clickMouseButton(pressed, *coordinate((*words)[1]), *coordinate((*words)[2]));
    } else {
        in.report(line, "@user takes menu PATH [#N], menu-outside, menu-run LINE, dialog ACTION, choose PATH..., "
                        "choose-cancel, keys KEYS, mouse X Y or click BUTTON X Y");
    }
}

// @show
void showLast(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    // An argument is reported, but the last text is still printed.
    if (!arguments.empty()) in.report(line, "@show takes nothing");
    std::string shown = wideToUtf8(forms::lastShownModalText());
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    printLines(in.out(), shown.empty() ? "nothing shown yet" : shown);
}

// @snapshot FILE.png
void snapshot(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const std::string path = trim(arguments);
    // The path must be one word, so "my shot.png" is refused.
    if (path.empty() || path.find_first_of(" \t") != std::string::npos) return in.report(line, "@snapshot takes FILE.png");
    const SnapshotResult result = writeSnapshotPicture(path);
    if (!result.written) return in.report(line, "@snapshot: " + result.error);
    printLines(in.out(), "snapshot " + path + " " + std::to_string(result.width) + "x" + std::to_string(result.height));
}

// Draws entries depth first. Each non-separator is numbered in drawing order and its entry number
// is pushed onto choices, so the person's answer n maps back to choices[n-1]. Numbers are
// right-aligned in three columns ("  7", " 12"), and each level of children is indented two more
// spaces.
void drawEntries(std::ostream& out, const std::vector<forms::MenuEntrySnapshot>& entries, const std::string& indent,
                 std::vector<int>& choices) {
    for (const forms::MenuEntrySnapshot& entry : entries) {
        std::string label;
        if (entry.separator) {
            // Five spaces line the separator up with the text that follows a number of up to three
            // digits and its two spaces.
            label = "     " + indent + "----";
        } else {
            choices.push_back(entry.number);
            const std::string number = std::to_string(choices.size());
            label.assign(number.size() < 3 ? 3 - number.size() : 0, ' ');
            label += number;
            label += "  ";
            label += indent;
            if (entry.checked) {
                label += '[';
                label += wideToUtf8(entry.mark);
                label += "] ";
            }
            label += wideToUtf8(entry.text);
            if (!entry.children.empty()) label += " >";
            if (!entry.enabled) label += " (disabled)";
        }
        out << label << '\n';
        drawEntries(out, entry.children, indent + "  ", choices);
    }
}

// A person at the terminal chooses from the menu drawn as a numbered list; 0 or an empty answer
// clicks outside the menu.
std::optional<forms::UserAction> askPerson(std::ostream& out, const forms::MenuSnapshot& menu) {
    out << "menu at " << menu.location.X << ',' << menu.location.Y << ":\n";
    std::vector<int> choices;
    drawEntries(out, menu.entries, "", choices);
    while (true) {
        out << "choose 1-" << choices.size() << " (0 or nothing: click outside the menu): " << std::flush;
        std::string answer;
        if (!std::getline(std::cin, answer)) return std::nullopt;
        answer = trim(answer);
        if (answer.empty() || answer == "0") return std::nullopt;
        // With no choosable entries, the range 1 to 0 accepts no number, so only 0, an empty
        // answer or the end of input leaves the loop.
        const auto number = parseWhole(answer, 1, static_cast<long long>(choices.size()));
        if (!number) continue;
        forms::UserAction click;
        click.kind = forms::UserActionKind::MenuClickEntry;
        // The answer n picks the nth drawn entry: with entries numbered 10, 20 and 30 drawn in
        // that order, answer 2 clicks entry 20.
        click.number = choices[static_cast<size_t>(*number - 1)];
        return click;
    }
}

// A person at the terminal acts on the dialog drawn as its tree; an empty answer closes it by its
// close box.
std::optional<forms::UserAction> askPersonInDialog(std::ostream& out, const forms::DialogSnapshot& dialog) {
    std::string shown = wideToUtf8(dialog.text());
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    printLines(out, shown);
    while (true) {
        out << "dialog action (click ID, type ID TEXT, select ID N, check ID, double-click ID N, key enter|escape, "
               "close, run LINE, idle [LEVEL]; nothing: close): "
            << std::flush;
        std::string answer;
        if (!std::getline(std::cin, answer)) return std::nullopt;
        answer = trim(answer);
        if (answer.empty()) return std::nullopt;
        // Answers are read with origin 0, since no script line stands behind them; an answer that
        // dialogActionFrom refuses is asked again.
        if (std::optional<forms::UserAction> action = dialogActionFrom(answer, 0)) return action;
    }
}

// @fault OPERATION N [always] MESSAGE | clear: see applyFault.
void faultDirective(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    std::string error;
    if (!applyFault(arguments, error)) in.report(line, error);
}

}  // namespace

// Parses "OPERATION N [always] MESSAGE" or "clear" and arms one file or stream failure; on false,
// error holds the text to report.
bool applyFault(const std::string& arguments, std::string& error) {
    static const std::pair<const char*, io::FileStreamOperation> kStreamOperations[] = {
        {"open", io::FileStreamOperation::Open},         {"read", io::FileStreamOperation::Read},
        {"write", io::FileStreamOperation::Write},       {"seek", io::FileStreamOperation::Seek},
        {"set-length", io::FileStreamOperation::SetLength}, {"flush", io::FileStreamOperation::Flush},
        {"close", io::FileStreamOperation::Close},       {"rename-over", io::FileStreamOperation::RenameOver}};
    // Only the exact text "clear" clears, and it removes both the stream failures and the named
    // file faults.
    if (arguments == "clear") {
        io::clearFileStreamFailures();
        io::clearFileFaults();
        return true;
    }
    const auto words = splitWords(arguments);
    // The usage text is set first so that every early false below returns it.
    error = "@fault takes OPERATION N [always] MESSAGE, or clear";
    if (!words || words->size() < 3) return false;
    const auto nth = parseWhole((*words)[1], 1, 1000000);
    if (!nth) return false;
    // With "always", the message starts at the fourth word, so "read 2 always" has no message and
    // is refused.
    const bool always = (*words)[2] == "always";
    std::string message;
    // Words are joined by single spaces, so runs of blanks in the message collapse.
    for (size_t at = always ? 3 : 2; at < words->size(); ++at) message += (message.empty() ? "" : " ") + (*words)[at];
    if (message.empty()) return false;
    error.clear();
    const std::string& operation = (*words)[0];
    // The file operations: Class.Member names, and the constructors the platform counts under the
    // class's name alone.
    static const char* const kUndottedFileOperations[] = {"DirectoryInfo", "FileLock"};
    const bool undotted = std::find(std::begin(kUndottedFileOperations), std::end(kUndottedFileOperations),
                                    operation) != std::end(kUndottedFileOperations);
    // A dotted name such as File.Delete, or one of the two undotted names, becomes an
    // io::FileFault. Any other name must be one of the stream operations listed above.
    if (undotted || operation.find('.') != std::string::npos) {
        io::injectFileFault(io::FileFault{operation, wide(message), static_cast<int>(*nth), always});
        return true;
    }
    for (const auto& [name, streamOperation] : kStreamOperations) {
        if (operation == name) {
            io::failFileStreamOperation(streamOperation, static_cast<std::uint32_t>(*nth), wide(message), always);
            return true;
        }
    }
    // Reached only for an unknown operation; the usage text was cleared above, so this message
    // replaces it.
    error = "@fault knows open, read, write, seek, set-length, flush, close, rename-over, DirectoryInfo, FileLock "
            "and File.* names";
    return false;
}

void addDesktopDirectives(DirectiveTable& table, Interpreter& interpreter) {
    table.add("user", userAction);
    table.add("show", showLast);
    table.add("fault", faultDirective);
    table.add("snapshot", snapshot);
    std::ostream& out = interpreter.out();
    // The reporter holds a reference to the interpreter's output stream, so misses print there as
    // "! TEXT".
    forms::setUserMissReporter([&out](const std::wstring& miss) { printLines(out, "! " + wideToUtf8(miss)); });
    // A line queued with @user menu-run, dialog run or dialog idle: run inside the open menu's or
    // dialog's wait as a script line (a calculation, its result printed, or a directive such as @idle).
    forms::setMenuHostCodeRunner([&interpreter](const std::wstring& hostLine, int origin) {
        const std::vector<ScriptLine> none;
        VectorLineSource noFollowingLines(none);
        interpreter.runLine(ScriptLine{wideToUtf8(hostLine), origin}, noFollowingLines);
    });
    // Only a person typing lines is asked; a script runs the same wherever it is started from.
    if (!interpreter.options().script && isatty(STDIN_FILENO)) {
        forms::setMenuPersonPrompt([&out](const forms::MenuSnapshot& menu) { return askPerson(out, menu); });
        forms::setDialogPersonPrompt(
            [&out](const forms::DialogSnapshot& dialog) { return askPersonInDialog(out, dialog); });
    }
}

}  // namespace fmhost
