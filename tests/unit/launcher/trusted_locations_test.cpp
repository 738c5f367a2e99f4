#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "launcher/run_state.h"
#include "launcher/trusted_locations.h"
#include "platform/constants.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/sim/access_standin.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/machine.h"
#include "platform/sim/registry.h"
#include "platform/sim/system.h"
#include "support/install_fixture.h"

namespace orv::launcher {
namespace {

using platform::kHkeyCurrentUser;
using platform::sim::RegCall;
using platform::sim::RegData;

const std::string kSecurity = "Software\\Microsoft\\Office\\16.0\\Access\\Security";
const std::string kTrusted = kSecurity + "\\Trusted Locations";
constexpr const char* kDeniedText =
    "Your current Microsoft Access security settings will not allow Orvane 4 to continue."
    "\r\n\r\nTo open the application you must trust the application folders. For further "
    "information on these trust requirements please refer to the application User Guide.";

RegData sz(const std::string& text) {
    RegData data{platform::regtype::kSz, std::vector<uint8_t>(text.begin(), text.end())};
    data.bytes.push_back(0);
    return data;
}

RegData dword(uint32_t number) {
    return RegData{platform::regtype::kDword,
                   {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                    static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)}};
}

// A fresh machine with Access 16 installed and the two folders in the run state.
struct TrustWorld {
    platform::sim::ScopedMachine m;
    testsupport::InstallFixture install{m.machine()};
    platform::sim::AccessStandIn access{m.machine(),
                                        "C:\\Program Files\\Microsoft Office\\root\\Office16", 16};

    TrustWorld() {
        ServerFolder = install.serverFolder();
        ClientFolder = install.clientFolder();
    }

    void addEntry(const std::string& name, const std::string& path) {
        m->registry().putString(kHkeyCurrentUser, kTrusted + "\\" + name, "Path", path);
    }
    void setSwitches(uint32_t allLocationsDisabled, uint32_t allowNetworkLocations) {
        m->registry().putDword(kHkeyCurrentUser, kTrusted, "AllLocationsDisabled",
                               allLocationsDisabled);
        m->registry().putDword(kHkeyCurrentUser, kTrusted, "AllowNetworkLocations",
                               allowNetworkLocations);
    }
    std::optional<RegData> value(const std::string& key, const std::string& name) {
        return m->registry().readValue(kHkeyCurrentUser, key, name);
    }
    std::optional<RegData> entryValue(const std::string& entry, const std::string& name) {
        return value(kTrusted + "\\" + entry, name);
    }
    std::vector<std::string> entries() {
        return m->registry().subKeyNames(kHkeyCurrentUser, kTrusted);
    }
    void expectNewEntry(const std::string& entry, const std::string& folder) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(entryValue(entry, "AllowSubfolders"), dword(1));
        EXPECT_EQ(entryValue(entry, "Date"), sz("09/12/2026 2:05 PM"));
        EXPECT_EQ(entryValue(entry, "Description"), sz(""));
        EXPECT_EQ(entryValue(entry, "Path"), sz(folder));
    }
    // No key of the current user was created, and none opened for writing.
    bool nothingWritten() {
        const auto& openings = m->registry().openings();
        return std::none_of(openings.begin(), openings.end(), [](const auto& opening) {
            return opening.path.starts_with("HKEY_CURRENT_USER") &&
                   (opening.call == RegCall::CreateKey ||
                    opening.access == platform::key::kAllAccess);
        });
    }
    void expectDeniedBox() {
        const auto& boxes = m->dialogs().boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Trusted Locations Denied");
        EXPECT_EQ(boxes[0].text, kDeniedText);
        EXPECT_EQ(boxes[0].style, 4112u);
    }
};

class TrustedLocations : public ::testing::Test, protected TrustWorld {};

TEST_F(TrustedLocations, NoKeyYetWritesBothSwitchesAndBothEntries) {
    EXPECT_TRUE(ValidateMSAccessSettings());
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_TRUE(m->registry().hasKey(kHkeyCurrentUser, kSecurity));
    EXPECT_EQ(value(kTrusted, "AllLocationsDisabled"), dword(0));
    EXPECT_EQ(value(kTrusted, "AllowNetworkLocations"), dword(1));
    EXPECT_EQ(entries(), (std::vector<std::string>{"Location1", "Location2"}));
    expectNewEntry("Location1", ServerFolder);
    expectNewEntry("Location2", ClientFolder);
    EXPECT_EQ(m->registry().openHandleCount(), 0u);
}

TEST_F(TrustedLocations, OneFolderForBothNeedsOneEntry) {
    ClientFolder = ServerFolder;
    EXPECT_TRUE(ValidateMSAccessSettings());
    EXPECT_EQ(entries(), (std::vector<std::string>{"Location1"}));
    expectNewEntry("Location1", ServerFolder);
}

TEST_F(TrustedLocations, AllConditionsHoldNothingIsWritten) {
    setSwitches(0, 1);
    addEntry("Location1", ServerFolder);
    addEntry("Location2", ClientFolder);
    m->registry().putString(kHkeyCurrentUser, kTrusted + "\\Location1", "Date",
                            "01/01/2020 9:00 AM");
    EXPECT_TRUE(ValidateMSAccessSettings());
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_TRUE(nothingWritten());
    EXPECT_EQ(entryValue("Location1", "Date"), sz("01/01/2020 9:00 AM"));  // not refreshed
}

TEST_F(TrustedLocations, SwitchesReadAsTextSoStringValuesCount) {
    m->registry().putString(kHkeyCurrentUser, kTrusted, "AllLocationsDisabled", "0");
    m->registry().putString(kHkeyCurrentUser, kTrusted, "AllowNetworkLocations", "1");
    addEntry("Location1", ServerFolder);
    addEntry("Location2", ClientFolder);
    EXPECT_TRUE(ValidateMSAccessSettings());
    EXPECT_TRUE(nothingWritten());
}

TEST(TrustedLocationSwitches, OnlyWhatIsMissingIsWritten) {
    struct Row {
        const char* what;
        std::optional<uint32_t> disabled;
        std::optional<uint32_t> network;
    };
    const std::vector<Row> rows{
        {"trusted locations disabled", 1, 1},
        {"network locations not allowed", 0, 0},
        {"network switch missing", 0, std::nullopt},
        {"both switches missing", std::nullopt, std::nullopt},
        {"both switches wrong", 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TrustWorld w;
        auto& registry = w.m->registry();
        w.addEntry("Location1", ServerFolder);
        w.addEntry("Location2", ClientFolder);
        if (row.disabled) {
            registry.putDword(kHkeyCurrentUser, kTrusted, "AllLocationsDisabled", *row.disabled);
        }
        if (row.network) {
            registry.putDword(kHkeyCurrentUser, kTrusted, "AllowNetworkLocations", *row.network);
        }
        EXPECT_TRUE(ValidateMSAccessSettings());
        EXPECT_TRUE(w.m->dialogs().boxes().empty());
        EXPECT_EQ(w.value(kTrusted, "AllLocationsDisabled"), dword(0));
        EXPECT_EQ(w.value(kTrusted, "AllowNetworkLocations"), dword(1));
        EXPECT_EQ(w.entries(), (std::vector<std::string>{"Location1", "Location2"}));
    }
}

TEST_F(TrustedLocations, OnlyAnExactPathOfTheFolderItselfCounts) {
    setSwitches(0, 1);
    std::string upper = ServerFolder;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    addEntry("Location1", upper);                // other letter case
    addEntry("Location2", ServerFolder + "\\");  // trailing backslash
    addEntry("Location3", "S:\\Apps");           // the parent folder, with sub-folders
    m->registry().putDword(kHkeyCurrentUser, kTrusted + "\\Location3", "AllowSubfolders", 1);
    addEntry("Location4", ClientFolder);
    EXPECT_TRUE(ValidateMSAccessSettings());
    EXPECT_EQ(entries(), (std::vector<std::string>{"Location1", "Location2", "Location3",
                                                   "Location4", "Location5"}));
    expectNewEntry("Location5", ServerFolder);
    EXPECT_EQ(entryValue("Location1", "Path"), sz(upper));
}

TEST(TrustedLocationNumbering, NewEntriesNeverTakeTheNameOfAnExistingKey) {
    struct Row {
        const char* what;
        std::vector<std::string> existing;
        std::string serverEntry;
        std::string clientEntry;
    };
    const std::vector<Row> rows{
        {"none", {}, "Location1", "Location2"},
        {"Location0 to Location3",
         {"Location0", "Location1", "Location2", "Location3"},
         "Location4",
         "Location5"},
        // Enumerated alphabetically: Location9 comes last, and Location10 exists.
        {"Location0 to Location10",
         {"Location0", "Location1", "Location2", "Location3", "Location4", "Location5", "Location6",
          "Location7", "Location8", "Location9", "Location10"},
         "Location11",
         "Location12"},
        {"Location9 and Location10", {"Location9", "Location10"}, "Location11", "Location12"},
        {"Location9 and LOCATION10, names compare without case",
         {"Location9", "LOCATION10"},
         "Location11",
         "Location12"},
        {"Location10 and Location4: the last name's successor is free",
         {"Location10", "Location4"},
         "Location5",
         "Location6"},
        {"gaps are not filled", {"Location1", "Location3"}, "Location4", "Location5"},
        {"the client's number is taken too",
         {"Location9", "Location11"},
         "Location10",
         "Location12"},
        {"a last name of another form is passed over",
         {"Location3", "Zeta"},
         "Location4",
         "Location5"},
        {"Location alone is passed over", {"Location"}, "Location1", "Location2"},
        {"digits then text is passed over", {"Location2", "Location3x"}, "Location3", "Location4"},
        {"any letter case", {"location7"}, "Location8", "Location9"},
        {"leading zero", {"Location01"}, "Location2", "Location3"},
        {"a sign is no digit", {"Location-5"}, "Location1", "Location2"},
        {"a number with no successor is passed over",
         {"Location2147483647"},
         "Location1",
         "Location2"},
        {"a number too large is passed over", {"Location99999999999"}, "Location1", "Location2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TrustWorld w;
        w.setSwitches(0, 1);
        for (const auto& name : row.existing) {
            w.addEntry(name, "D:\\Other\\" + name);
        }
        EXPECT_TRUE(ValidateMSAccessSettings());
        EXPECT_TRUE(w.m->dialogs().boxes().empty());
        for (const auto& name : row.existing) {
            EXPECT_EQ(w.entryValue(name, "Path"), sz("D:\\Other\\" + name)) << name;
        }
        w.expectNewEntry(row.serverEntry, ServerFolder);
        w.expectNewEntry(row.clientEntry, ClientFolder);
        EXPECT_EQ(w.entries().size(), row.existing.size() + 2);
    }
}

TEST_F(TrustedLocations, DateFollowsTheLocale) {
    platform::LocaleInfo locale;
    locale.dateSeparator = ".";
    locale.amDesignator = "vorm.";
    m->clock().setLocale(locale);
    m->clock().setNow(platform::DateTime{2027, 3, 4, 0, 7, 0, 0});
    ClientFolder = ServerFolder;
    EXPECT_TRUE(ValidateMSAccessSettings());
    EXPECT_EQ(entryValue("Location1", "Date"), sz("04.03.2027 12:07 vorm."));
}

TEST_F(TrustedLocations, KeysBelongToTheVersionFound) {
    platform::sim::AccessStandIn office15(m.machine(), "C:\\Office15", 15);
    EXPECT_TRUE(ValidateMSAccessSettings());
    const std::string trusted15 =
        "Software\\Microsoft\\Office\\15.0\\Access\\Security\\Trusted Locations";
    EXPECT_EQ(m->registry().subKeyNames(kHkeyCurrentUser, trusted15),
              (std::vector<std::string>{"Location1", "Location2"}));
    EXPECT_FALSE(m->registry().hasKey(kHkeyCurrentUser, kTrusted));
}

TEST_F(TrustedLocations, AccessNotFoundIsFalseWithoutABoxOrAWrite) {
    ASSERT_TRUE(
        m->registry().deleteKey(platform::kHkeyLocalMachine, "Software\\Microsoft\\Office"));
    EXPECT_FALSE(ValidateMSAccessSettings());
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_TRUE(nothingWritten());
    EXPECT_FALSE(m->registry().hasKey(kHkeyCurrentUser, "Software\\Microsoft\\Office"));
}

TEST_F(TrustedLocations, RegistryThatRefusesWritesIsDenied) {
    m->registry().denyWrites(kHkeyCurrentUser, "Software\\Microsoft\\Office");
    m->dialogs().expectBox("Trusted Locations Denied", platform::answer::kOk);
    EXPECT_FALSE(ValidateMSAccessSettings());
    expectDeniedBox();
    EXPECT_FALSE(m->registry().hasKey(kHkeyCurrentUser, kTrusted));
    EXPECT_EQ(m->registry().openHandleCount(), 0u);
}

TEST_F(TrustedLocations, RefusedSwitchIsDeniedButTheEntriesAreStillMade) {
    addEntry("Location1", "D:\\Other");
    m->registry().putDword(kHkeyCurrentUser, kTrusted, "AllLocationsDisabled", 0);
    // The first value written is AllowNetworkLocations.
    m->registry().failNext(RegCall::SetValue, platform::status::kAccessDenied);
    m->dialogs().expectBox("Trusted Locations Denied", platform::answer::kOk);
    EXPECT_FALSE(ValidateMSAccessSettings());
    expectDeniedBox();
    EXPECT_EQ(value(kTrusted, "AllowNetworkLocations"), std::nullopt);
    expectNewEntry("Location2", ServerFolder);
    expectNewEntry("Location3", ClientFolder);
}

TEST_F(TrustedLocations, FailedServerEntryLeavesItsNumberToTheClientEntry) {
    setSwitches(0, 1);
    addEntry("Location1", "D:\\Other");
    // The server entry's first value (AllowSubfolders) is refused.
    m->registry().failNext(RegCall::SetValue, platform::status::kAccessDenied);
    m->dialogs().expectBox("Trusted Locations Denied", platform::answer::kOk);
    EXPECT_FALSE(ValidateMSAccessSettings());
    expectDeniedBox();
    EXPECT_EQ(entries(), (std::vector<std::string>{"Location1", "Location2"}));
    expectNewEntry("Location2", ClientFolder);
    EXPECT_EQ(entryValue("Location1", "Path"), sz("D:\\Other"));
}

TEST_F(TrustedLocations, RunTimeErrorIsReportedWithoutTheDeniedBox) {
    install.makeFolder(m->system().programFolder());  // where the application log goes
    addEntry("Location1", "D:\\Other");
    m->registry().throwNext(RegCall::EnumKey, RuntimeError(err::kOutOfMemory));
    m->dialogs().expectBox("Orvane Error", platform::answer::kOk);
    EXPECT_FALSE(ValidateMSAccessSettings());
    const auto& boxes = m->dialogs().boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Sub/Function:       ValidateMSAccessSettings"),
              std::string::npos);
    EXPECT_NE(boxes[0].text.find("Error Number:        7"), std::string::npos);
    EXPECT_EQ(m->registry().openHandleCount(), 0u);
}

}  // namespace
}  // namespace orv::launcher
