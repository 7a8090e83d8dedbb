// A host at a chosen API version (the plug-in store in place, the newer host functions bound, the
// streams converting through the host's text) and a drive D: on a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostObjects.h"
#include "core/HostFixture.h"
#include "core/Qor_StreamHostTextCore.h"
#include "files/Qor_FileRefServices.h"
#include "files/Qor_StreamHostText.h"
#include "io/Drives.h"
#include "io/FileStream.h"
#include "values/QorVariable.h"
#include "win/Desktop.h"

class FileDataTest : public HostFixture {
protected:
    // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the new folder's path
    // afterwards; a null return stops the test before D: is mapped or the host started. The
    // desktop and file-ref services are cleared first so nothing from an earlier test carries into
    // this one.
    void SetUp() override {
        win::resetDesktop();
        clearQorFileRefServices();
        char pattern[] = "/tmp/mirvel-filedata-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        io::mapDrive(io::DriveMapping{L'D', root_, io::DriveType::Fixed, true, L"", L""});
        // The host is started before the stream text is registered; TearDown undoes that
        // registration by setting the maker back to null.
        startHost(57);
        registerQorStreamHostText();
    }
    // Teardown clears the injected stream failures and the desktop, then deletes the whole
    // temporary folder before the base fixture shuts the host down.
    void TearDown() override {
        setQorStreamHostTextMaker(nullptr);
        io::clearFileStreamFailures();
        win::resetDesktop();
        std::filesystem::remove_all(root_);
        HostFixture::TearDown();
    }

    std::string onD(const std::string& relative) const { return root_ + "/" + relative; }
    // put creates any missing parent folders, so put("a/b/c.txt", ...) works on an empty root, and
    // writes the content's bytes as given.
    void put(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(onD(relative)).parent_path());
        std::ofstream(onD(relative), std::ios::binary) << content;
    }
    // get reads the whole file; a missing file gives "", the same as an empty file.
    std::string get(const std::string& relative) const {
        std::ifstream in(onD(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool has(const std::string& relative) const { return std::filesystem::exists(onD(relative)); }

    // Named parameters as the callbacks pass them.
    struct Param {
        const wchar_t* name;
        QorVariable value;
    };
    static Param text(const wchar_t* name, const ucstring& value) {
        QorVariable v;
        v.setStringValue(value);
        return {name, v};
    }
    static Param number(const wchar_t* name, int64_t value) {
        QorVariable v;
        v.setIntegerValue(value);
        return {name, v};
    }
    // Each value is copied and named, so one Param can be reused in several arrays.
    static QorVariableArray params(std::initializer_list<Param> list) {
        QorVariableArray array;
        for (const Param& p : list) {
            QorVariable v = p.value;
            v.setName(p.name);
            array.addVariable(v, true);
        }
        return array;
    }
    static std::string resultUtf8(const fmx::Data& data) { return host::utf8FromText(data.GetAsText()); }

    std::string root_;
};
