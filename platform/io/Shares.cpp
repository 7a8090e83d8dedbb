/*
 * Keeps the table of network shares behind one mutex. mapShare records a folder as not connected,
 * connectShare sets the flag, and connectedShareFolder answers the folder only once the flag is
 * set. Keys fold ASCII lowercase to uppercase, so ("srv", "Data") and ("SRV", "data") are one
 * share.
 */
#include "io/Shares.h"

#include <map>
#include <mutex>

namespace io {
namespace {

struct Share {
    std::string folder;
    bool connected = false;
};

struct ShareModel {
    std::mutex lock;
    std::map<std::wstring, Share> shares;  // key: upper-cased "server\share"
};

ShareModel& model() {
    // The model is never destroyed, so it stays usable however late a call comes.
    static auto* made = new ShareModel;
    return *made;
}

std::wstring shareKey(const std::wstring& server, const std::wstring& share) {
    // Only a–z are folded; every other character, non-ASCII letters included, must match exactly.
    std::wstring key = server + L"\\" + share;
    for (wchar_t& c : key) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return key;
}

}  // namespace

void mapShare(const std::wstring& server, const std::wstring& share, const std::string& folder) {
    ShareModel& m = model();
    std::lock_guard guard(m.lock);
    // Mapping a share again replaces its folder and drops its connection.
    m.shares[shareKey(server, share)] = Share{folder, false};
}

bool connectShare(const std::wstring& server, const std::wstring& share) {
    ShareModel& m = model();
    std::lock_guard guard(m.lock);
    const auto found = m.shares.find(shareKey(server, share));
    if (found == m.shares.end()) return false;
    found->second.connected = true;
    return true;
}

bool shareConnected(const std::wstring& server, const std::wstring& share) {
    // Passes null so that the folder is not copied.
    return connectedShareFolder(server, share, nullptr);
}

bool connectedShareFolder(const std::wstring& server, const std::wstring& share, std::string* outFolder) {
    ShareModel& m = model();
    std::lock_guard guard(m.lock);
    const auto found = m.shares.find(shareKey(server, share));
    if (found == m.shares.end() || !found->second.connected) return false;
    if (outFolder != nullptr) *outFolder = found->second.folder;
    return true;
}

void resetShares() {
    ShareModel& m = model();
    std::lock_guard guard(m.lock);
    // Clearing the map forgets folders and connections alike, so shares must be mapped again.
    m.shares.clear();
}

}  // namespace io
