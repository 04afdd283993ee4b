// The Win32 file-system queries against the real system (wine in CI), with
// attributes set as Windows sets them rather than by names.
#include "platform/win32_file_system.h"

#include <aclapi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32_path.h"
#include "platform/win32_text.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::TempFolder;

// A failed ASSERT here ends only this helper and not the calling test. The path must be text that
// ApiPath accepts, because its result is dereferenced without a check.
void SetAttributes(const std::string& path, DWORD bits) {
    ASSERT_TRUE(::SetFileAttributesW(ApiPath(path)->c_str(), bits)) << path;
}

// CreateDirectoryW makes only the last component and fails if it already exists. Each folder name
// can therefore be made once per TempFolder, and parents must be made first.
void MakeFolder(const std::string& path) {
    ASSERT_TRUE(::CreateDirectoryW(ApiPath(path)->c_str(), nullptr)) << path;
}

// CREATE_NEW fails if the file already exists. The handle is closed at once, which leaves an empty
// file. Going through ApiPath, whose results carry the "\\?\" prefix, lets this reach paths past
// 260 characters.
void MakeFile(const std::string& path) {
    const HANDLE file = ::CreateFileW(ApiPath(path)->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    ::CloseHandle(file);
}

// Denies everyone the listing of a folder's entries.
bool DenyListing(const std::string& folder) {
    // This builds the well-known Everyone SID from the world authority and its single
    // sub-authority.
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0,
                                    &everyone)) {
        return false;
    }
    // The deny entry applies to the folder itself and not to anything under it, because
    // NO_INHERITANCE is set.
    EXPLICIT_ACCESSW deny{};
    deny.grfAccessPermissions = FILE_LIST_DIRECTORY;
    deny.grfAccessMode = DENY_ACCESS;
    deny.grfInheritance = NO_INHERITANCE;
    deny.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    deny.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    deny.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
    PACL acl = nullptr;
    // With no old ACL passed in, the new ACL holds only this entry. SetNamedSecurityInfoW then
    // puts that ACL in place as the folder's DACL.
    bool done = ::SetEntriesInAclW(1, &deny, nullptr, &acl) == ERROR_SUCCESS;
    if (done) {
        // SetNamedSecurityInfoW takes a non-const wide string, so the path is copied into a
        // writable std::wstring first.
        std::wstring wide = *ApiPath(folder);
        done = ::SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, acl, nullptr) == ERROR_SUCCESS;
    }
    ::LocalFree(acl);
    ::FreeSid(everyone);
    return done;
}

// This returns the kind of FileSystemError that SubFolders throws, or nullopt when the listing
// succeeds. Exceptions of any other type pass through.
std::optional<FileSystemError::Kind> ListingFailure(const FileSystem& fs,
                                                    const std::string& folder) {
    try {
        fs.SubFolders(folder);
    } catch (const FileSystemError& error) {
        return error.kind();
    }
    return std::nullopt;
}

// Google Test builds a new fixture for each test, so every test starts from a fresh TempFolder
// with the entries made in SetUp.
class Win32FileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tmp_.Write("plain.eml", "a");
        SetAttributes(tmp_.Write("hidden.eml", "b"),
                      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
        SetAttributes(tmp_.Write("kept.eml", "c"),
                      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
        SetAttributes(tmp_.Write("readonly.txt", "d"),
                      FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        // FILE_ATTRIBUTE_NOT_CONTENT_INDEXED is set here so the test can check that bits beyond
        // the scan's are left out.
        SetAttributes(tmp_.Write("unindexed.eml", "e"), FILE_ATTRIBUTE_HIDDEN |
                                                            FILE_ATTRIBUTE_ARCHIVE |
                                                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        MakeFolder(tmp_.Path("folder"));
        MakeFolder(tmp_.Path("hidden"));
        // The folder has to exist before its attributes can be set, so MakeFolder comes first.
        SetAttributes(tmp_.Path("hidden"), FILE_ATTRIBUTE_HIDDEN);
        MakeFolder(tmp_.Path("system"));
        SetAttributes(tmp_.Path("system"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    }
    // TearDown runs before the members are destroyed, so these files are writable again by the
    // time tmp_ removes the folder. Failures are ignored here.
    void TearDown() override {
        // Read-only files would stay behind.
        for (const char* name : {"kept.eml", "readonly.txt"})
            ::SetFileAttributesW(ApiPath(tmp_.Path(name))->c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    TempFolder tmp_;
    Win32FileSystem fs_;
};

// The expected values are sums of the attribute bits: archive 32, directory 16, system 4, hidden 2
// and read-only 1. For example, kept.eml gives 32+2+1 = 35 and the system folder gives 16+4+2 =
// 22. A missing entry, or a path that passes through a file, gives no value.
TEST_F(Win32FileSystemTest, AttributesAreTheOnesWindowsSets) {
    const struct {
        std::string name;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {"plain.eml", 32},      // archive, as new files get it
        {"hidden.eml", 34},     // hidden + archive
        {"kept.eml", 35},       // and read-only
        {"readonly.txt", 33},   // read-only + archive
        {"unindexed.eml", 34},  // bits beyond the scan's are not reported
        {"folder", 16},
        {"folder\\", 16},
        {"folder/", 16},
        {"hidden", 18},
        {"system", 22},
        {"missing", std::nullopt},
        {"plain.eml\\below", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs_.Attributes(tmp_.Path(c.name)), c.expected) << c.name;
    }
}

// Windows keeps read-only and archive on folders too; wine keeps only hidden
// and system there.
TEST_F(Win32FileSystemTest, FolderBitsBeyondHiddenAndSystemAreReported) {
    const std::string path = tmp_.Path("system");
    ::SetFileAttributesW(ApiPath(path)->c_str(),
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    // The bits are read straight back from the system to learn whether it kept the archive bit on
    // a folder.
    const DWORD bits = ::GetFileAttributesW(ApiPath(path)->c_str());
    if (!(bits & FILE_ATTRIBUTE_ARCHIVE))
        GTEST_SKIP() << "this system keeps no archive bit on folders";
    // The expected value is archive 32, directory 16, system 4 and hidden 2, which makes 54.
    EXPECT_EQ(fs_.Attributes(path), 54u);
}

// Only regular files count. Folders, missing paths, the NUL device (also under a folder), empty
// text and text that is not UTF-8 all give false rather than throwing.
TEST_F(Win32FileSystemTest, OnlyFilesOpenForTheOpenTest) {
    const struct {
        std::string path;
        bool expected;
    } cases[] = {
        {tmp_.Path("plain.eml"), true},
        {tmp_.Path("hidden.eml"), true},
        {tmp_.Path("readonly.txt"), true},
        {tmp_.Path("folder"), false},
        {tmp_.Path("system"), false},
        {tmp_.Path("missing"), false},
        {"NUL", false},
        {tmp_.Path("folder\\NUL"), false},
        {"", false},
        {"\xe9t\xe9.eml", false},  // not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(fs_.CanOpenFile(c.path), c.expected) << c.path;
}

TEST_F(Win32FileSystemTest, SearchesMatchAsWindowsDoesAndLeaveFoldersOut) {
    TempFolder box;
    // Files are named in mixed case to check that matching ignores case, as Windows does.
    for (const char* name : {"b.eml", "A.EML", "c.Eml", "e.txt", "README"}) box.Write(name, "x");
    SetAttributes(box.Write("s.eml", "x"), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    MakeFolder(box.Path("f.eml"));

    // The hidden system file s.eml is found, the folder f.eml is left out, and results come back
    // in case-insensitive name order.
    EXPECT_EQ(fs_.FindFiles(box.Root(), "*.eml"),
              (std::vector<std::string>{"A.EML", "b.eml", "c.Eml", "s.eml"}));
    // "*.*" also matches README, which has no dot, and a trailing separator on the folder is
    // accepted.
    EXPECT_EQ(fs_.FindFiles(box.Root() + "\\", "*.*"),
              (std::vector<std::string>{"A.EML", "b.eml", "c.Eml", "e.txt", "README", "s.eml"}));
    EXPECT_EQ(fs_.FindFiles(box.Root(), "*.msg"), std::vector<std::string>{});
    EXPECT_EQ(fs_.FindFiles(box.Root(), "?.TXT"), std::vector<std::string>{"e.txt"});
}

TEST_F(Win32FileSystemTest, SubFoldersIncludeHiddenAndSystemFolders) {
    EXPECT_EQ(fs_.SubFolders(tmp_.Root()),
              (std::vector<std::string>{"folder", "hidden", "system"}));
    // A folder with no subfolders gives an empty list rather than an error.
    EXPECT_TRUE(fs_.SubFolders(tmp_.Path("folder") + "\\").empty());
}

TEST_F(Win32FileSystemTest, ListingFailuresSayWhy) {
    // A missing folder, a file, and a path under a missing folder are all reported as kNotFound by
    // SubFolders. FindFiles throws the same error type for each.
    for (const char* name : {"missing", "plain.eml", "missing\\deeper"}) {
        EXPECT_EQ(ListingFailure(fs_, tmp_.Path(name)), FileSystemError::Kind::kNotFound) << name;
        EXPECT_THROW(fs_.FindFiles(tmp_.Path(name), "*.*"), FileSystemError) << name;
    }
    try {
        fs_.SubFolders(tmp_.Path("missing"));
    } catch (const FileSystemError& error) {
        // The error keeps the path as the caller gave it, together with the system's non-empty
        // reason text.
        EXPECT_EQ(error.path(), tmp_.Path("missing"));
        EXPECT_FALSE(error.reason().empty());
    }
}

TEST_F(Win32FileSystemTest, FolderThatDeniesListingIsReportedAsDenied) {
    ASSERT_TRUE(DenyListing(tmp_.Path("folder")));
    // When the ACL is kept but listing still succeeds, ListingFailure gives nullopt and the test
    // is skipped.
    if (!ListingFailure(fs_, tmp_.Path("folder"))) {
        GTEST_SKIP() << "this system keeps the access list but does not enforce it (wine)";
    }
    EXPECT_EQ(ListingFailure(fs_, tmp_.Path("folder")), FileSystemError::Kind::kAccessDenied);
}

TEST_F(Win32FileSystemTest, NamesThatAreNotAsciiComeBackAsUtf8) {
    const std::string folder = "\xd0\x9f\xd0\xbe\xd1\x87\xd1\x82\xd0\xb0";  // Cyrillic
    const std::string names[] = {"caf\xc3\xa9 \xe2\x82\xac.eml",
                                 "\xe9\x82\xae\xf0\x9f\x93\xa7.eml"};
    for (const std::string& name : names) tmp_.Write(folder + "/" + name, "x");
    MakeFolder(tmp_.Path(folder + "/\xc3\xa9t\xc3\xa9"));

    // The pattern "*.EML" in upper case matches the lower-case names, and the results keep the
    // names' UTF-8 bytes.
    EXPECT_EQ(fs_.FindFiles(tmp_.Path(folder), "*.EML"),
              (std::vector<std::string>{names[0], names[1]}));
    EXPECT_EQ(fs_.SubFolders(tmp_.Path(folder)), std::vector<std::string>{"\xc3\xa9t\xc3\xa9"});
    EXPECT_TRUE(fs_.CanOpenFile(tmp_.Path(folder + "/" + names[1])));
    EXPECT_EQ(fs_.Attributes(tmp_.Path(folder)), 16u);
    // Lengths are the system's characters: the mail symbol is two UTF-16 units.
    EXPECT_EQ(fs_.PathLength(names[1]), 7u);
    // The folder name is ten UTF-8 bytes but five UTF-16 units, and the length counts the units.
    EXPECT_EQ(fs_.PathLength(folder), 5u);
}

TEST_F(Win32FileSystemTest, NameWithALoneSurrogateCanBeNamedAgain) {
    std::wstring name = L"x";
    name += wchar_t(0xD800);
    name += L".eml";
    // The name is created with CreateFileW so that it reaches the file system as raw UTF-16
    // holding an unpaired 0xD800.
    const std::wstring path = *ApiPath(tmp_.Path("folder")) + L"\\" + name;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) GTEST_SKIP() << "this file system refuses such names";
    ::CloseHandle(file);
    const auto found = fs_.FindFiles(tmp_.Path("folder"), "*.eml");
    // The unpaired unit comes back as the same three bytes that WideFromUtf8 maps back to 0xD800.
    // This lets CanOpenFile reach the file again through the returned name.
    ASSERT_EQ(found, std::vector<std::string>{"x\xed\xa0\x80.eml"});
    EXPECT_TRUE(fs_.CanOpenFile(tmp_.Path("folder") + "\\" + found[0]));
}

// The scan stops at 260 characters by its own rule; the calls go further.
TEST_F(Win32FileSystemTest, PathsLongerThan260CharactersWork) {
    // Each pass adds a separator and 60 characters, 61 in all, and makes that folder before the
    // next one, until the path reaches at least 400 characters.
    std::string deep = tmp_.Root();
    while (deep.size() < 400) {
        deep += "\\" + std::string(60, 'd');
        MakeFolder(deep);
    }
    MakeFolder(deep + "\\inner");
    const std::string file = deep + "\\long.eml";
    MakeFile(file);
    SetAttributes(file, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);

    // MaxPathLength still reports 260 even though each call below works on longer paths.
    EXPECT_EQ(fs_.MaxPathLength(), 260u);
    EXPECT_GT(fs_.PathLength(file), 400u);
    EXPECT_EQ(fs_.Attributes(deep), 16u);
    EXPECT_EQ(fs_.Attributes(file), 34u);
    EXPECT_TRUE(fs_.CanOpenFile(file));
    EXPECT_EQ(fs_.FindFiles(deep, "*.eml"), std::vector<std::string>{"long.eml"});
    EXPECT_EQ(fs_.SubFolders(deep + "\\"), std::vector<std::string>{"inner"});
    // Identity gives a value for an existing folder, and it differs between a folder and its
    // parent.
    EXPECT_TRUE(fs_.Identity(deep + "\\inner"));
    EXPECT_NE(fs_.Identity(deep + "\\inner"), fs_.Identity(deep));
}

// The spellings include a trailing separator, upper case, a ".." step, a forward slash and a
// doubled separator. Each must give the same identity, another folder must give a different one,
// and a missing folder gives none.
TEST_F(Win32FileSystemTest, OneFolderHasOneIdentityWhateverTheSpelling) {
    const auto folder = fs_.Identity(tmp_.Path("folder"));
    ASSERT_TRUE(folder);
    for (const std::string& spelling :
         {tmp_.Path("folder") + "\\", tmp_.Path("FOLDER"), tmp_.Path("hidden\\..\\folder"),
          tmp_.Root() + "/folder", tmp_.Root() + "\\\\folder"}) {
        EXPECT_EQ(fs_.Identity(spelling), folder) << spelling;
    }
    EXPECT_NE(fs_.Identity(tmp_.Path("hidden")), folder);
    EXPECT_FALSE(fs_.Identity(tmp_.Path("missing")));
}

TEST(Win32FileSystem, DriveRootsAreRootsWhateverTheirSpelling) {
    Win32FileSystem fs;
    // Doubled separators, lower case with a slash, and the "\\?\" prefix are all still the drive
    // root.
    for (const char* root : {"C:\\", "C:\\\\", "c:/", "\\\\?\\C:\\"}) {
        EXPECT_TRUE(fs.IsRootFolder(root)) << root;
    }
    for (const char* other : {"C:\\windows", "C:\\windows\\", "\\\\?\\C:\\windows", ""}) {
        EXPECT_FALSE(fs.IsRootFolder(other)) << other;
    }
    // A UNC share with a trailing separator counts as a root, while a folder inside the share does
    // not.
    EXPECT_TRUE(fs.IsRootFolder("\\\\server\\share\\"));
    EXPECT_FALSE(fs.IsRootFolder("\\\\server\\share\\mail"));
    // This relies on drive C: existing. Its root must report the directory bit.
    const auto root = fs.Attributes("C:\\");
    ASSERT_TRUE(root);
    EXPECT_TRUE(*root & attr::kDirectory);
}

TEST(Win32FileSystem, ApiPathsAreFullAndLong) {
    // ApiPath turns slashes into backslashes, removes doubled separators, resolves "..", and adds
    // the "\\?\" prefix.
    EXPECT_EQ(ApiPath("C:\\Mail\\\\a.eml"), L"\\\\?\\C:\\Mail\\a.eml");
    EXPECT_EQ(ApiPath("C:/Mail/sub/../a.eml"), L"\\\\?\\C:\\Mail\\a.eml");
    // A UNC path becomes "\\?\UNC\" followed by the server and share, a path that already has the
    // prefix is kept as it is, and the device name NUL maps to "\\.\NUL".
    EXPECT_EQ(ApiPath("\\\\server\\share\\a.eml"), L"\\\\?\\UNC\\server\\share\\a.eml");
    EXPECT_EQ(ApiPath("\\\\?\\C:\\x"), L"\\\\?\\C:\\x");
    EXPECT_EQ(ApiPath("NUL"), L"\\\\.\\NUL");
    // Empty text and text that is not UTF-8 give no value at all.
    EXPECT_FALSE(ApiPath(""));
    EXPECT_FALSE(ApiPath("\xe9"));
}

}  // namespace
}  // namespace corvina
