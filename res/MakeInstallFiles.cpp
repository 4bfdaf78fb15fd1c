// Build-time helper: writes the files a desktop installs beside the program from the program's own
// resources, so the desktop entry, the software-centre metadata and the theme icons never disagree
// with the version record and icon the program carries.
//   make-install-files icon SIZE OUT.png
//   make-install-files fill TEMPLATE OUT [KEY=VALUE ...]
// "fill" replaces {{Key}} by the version record's field of that name or by a KEY=VALUE given here.
#include "res/Resource.h"
#include "res/Version.h"

#include "platform/Windows.h"
#include "platform/gdi/ImageFile.h"
#include "platform/user/User.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string VersionNumber(const std::array<unsigned short, 4>& v)
{
    return std::to_string(v[0]) + '.' + std::to_string(v[1]) + '.' + std::to_string(v[2]) + '.' + std::to_string(v[3]);
}

std::map<std::string, std::string> VersionFields()
{
    return {
        {"CompanyName", kVersion.companyName},
        {"FileDescription", kVersion.fileDescription},
        {"FileVersion", kVersion.fileVersionText},
        {"InternalName", kVersion.internalName},
        {"LegalCopyright", kVersion.legalCopyright},
        {"ProductName", kVersion.productName},
        {"ProductVersion", kVersion.productVersionText},
        {"Version", VersionNumber(kVersion.fileVersion)},
    };
}

int Fill(const char* templatePath, const char* outPath, int argc, char** argv)
{
    auto fields = VersionFields();
    for (int i = 0; i < argc; ++i) {
        const std::string pair = argv[i];
        const auto eq = pair.find('=');
        if (eq == std::string::npos) {
            std::cerr << "make-install-files: not KEY=VALUE: " << pair << '\n';
            return 2;
        }
        fields[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) {
        std::cerr << "make-install-files: cannot read " << templatePath << '\n';
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::string out;
    for (std::size_t pos = 0;;) {
        const auto open = text.find("{{", pos);
        if (open == std::string::npos) {
            out.append(text, pos);
            break;
        }
        const auto close = text.find("}}", open);
        if (close == std::string::npos) {
            std::cerr << "make-install-files: unclosed {{ in " << templatePath << '\n';
            return 1;
        }
        const std::string key = text.substr(open + 2, close - open - 2);
        const auto field = fields.find(key);
        if (field == fields.end()) {
            // A misspelt key must fail the build, not ship as an empty text.
            std::cerr << "make-install-files: " << templatePath << ": no value for {{" << key << "}}\n";
            return 1;
        }
        out.append(text, pos, open - pos).append(field->second);
        pos = close + 2;
    }
    std::ofstream file(outPath, std::ios::binary | std::ios::trunc);
    file << out;
    file.close();
    if (!file) {
        std::cerr << "make-install-files: cannot write " << outPath << '\n';
        return 1;
    }
    return 0;
}

int Icon(const char* size, const char* outPath)
{
    const HICON icon = LoadIcon(nullptr, IDR_MAINFRAME);
    if (icon == nullptr || !SaveIconAsPng(icon, std::atoi(size), outPath)) {
        std::cerr << "make-install-files: cannot write the " << size << " pixel icon to " << outPath << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "icon" && argc == 4) return Icon(argv[2], argv[3]);
    if (command == "fill" && argc >= 4) return Fill(argv[2], argv[3], argc - 4, argv + 4);
    std::cerr << "usage: make-install-files icon SIZE OUT.png | fill TEMPLATE OUT [KEY=VALUE ...]\n";
    return 2;
}
