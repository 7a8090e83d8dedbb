/*
 * Answers the Windows module lookups from the dynamic loader. dl_iterate_phdr walks the loaded
 * objects, the program first, and findModule stops at the first whose last path component matches
 * without regard to ASCII case, or at the very first object when no name is wanted. A handle is
 * the load base that dladdr reports for an address in the object's first segment. Loader paths are
 * decoded from UTF-8 by wideFromUTF8, and the program's own path comes from /proc/self/exe.
 */
#include "win/WinModules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <string>

namespace win {
namespace {

// UTF-8 to wide text, one unit per code point; a byte that starts no valid sequence reads as U+FFFD.
std::wstring wideFromUTF8(const std::string& text) {
    std::wstring wide;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = lead;
        // The lead byte sets the length and seeds code with its payload bits; e.g. C3 A9 gives
        // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        }
        // A lone continuation byte, a lead of 0xF8 or above, or a sequence running past the end is
        // bad: it becomes U+FFFD and only one byte is skipped, so decoding resumes at the next
        // byte.
        bool good = lead < 0x80 || (lead >= 0xC0 && lead < 0xF8 && i + extra < text.size());
        for (std::size_t k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        wide.push_back(good ? static_cast<wchar_t>(code) : L'\xFFFD');
        i += good ? extra + 1 : 1;
    }
    return wide;
}

std::wstring lastComponent(const std::wstring& path) {
    const auto slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool equalIgnoringASCIICase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::string programPath() {
    std::string path(4096, '\0');
    // readlink does not terminate the text, so its answered length sizes the string; failure gives
    // an empty path, which callers read as not found.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

// The base address of a loaded object: dladdr's base of an address inside its first segment.
HMODULE moduleBase(const dl_phdr_info* info) {
    if (info->dlpi_phnum == 0) return nullptr;
    Dl_info where{};
    const auto address = reinterpret_cast<void*>(info->dlpi_addr + info->dlpi_phdr[0].p_vaddr);
    return dladdr(address, &where) == 0 ? nullptr : static_cast<HMODULE>(where.dli_fbase);
}

// Loaded objects come program first, then the shared libraries.
struct ModuleSearch {
    std::wstring wantedName;  // empty: the program
    HMODULE found = nullptr;
};

int findModule(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<ModuleSearch*>(data);
    if (!search->wantedName.empty()) {
        // The program's entry has an empty name, so a named search skips it.
        if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;
        if (!equalIgnoringASCIICase(lastComponent(wideFromUTF8(info->dlpi_name)), search->wantedName)) return 0;
    }
    search->found = moduleBase(info);
    // Returning 1 stops the walk at the first match; with no name that is the first object, the
    // program.
    return 1;
}

HMODULE findLoadedModule(const std::wstring& name) {
    ModuleSearch search{name};
    dl_iterate_phdr(findModule, &search);
    return search.found;
}

HMODULE programModule() { return findLoadedModule(L""); }

std::string modulePath(HMODULE module) {
    if (module == nullptr || module == programModule()) return programPath();
    Dl_info where{};
    // Accepted only when dladdr resolves back to the same base, so a value that is not a load base
    // answers empty.
    if (dladdr(module, &where) == 0 || where.dli_fbase != module || where.dli_fname == nullptr) return {};
    return where.dli_fname;
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    if (moduleName == nullptr) return programModule();
    // An empty name is never looked up and fails like an unknown one.
    const HMODULE found = *moduleName == L'\0' ? nullptr : findLoadedModule(moduleName);
    if (found == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
    return found;
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module) {
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0) {
        *module = GetModuleHandleW(name);
        return *module != nullptr ? TRUE : FALSE;
    }
    Dl_info where{};
    // Here name is read as a code address; any address inside a loaded object yields that object's
    // base.
    if (dladdr(name, &where) == 0 || where.dli_fbase == nullptr) {
        *module = nullptr;
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    *module = static_cast<HMODULE>(where.dli_fbase);
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    const std::string path = modulePath(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::wstring wide = wideFromUTF8(path);
    // Size 10 and a 10-character path copy 9 characters plus the terminator and answer 10 with
    // ERROR_INSUFFICIENT_BUFFER; a 9-character path fits and answers 9.
    const bool cut = wide.size() >= size;
    const DWORD copied = cut ? size - 1 : static_cast<DWORD>(wide.size());
    wide.copy(fileName, copied);
    fileName[copied] = L'\0';
    SetLastError(cut ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS);
    return cut ? size : copied;
}

}  // namespace win
