// The display's profile on a real X server (run under tools/with-xvfb.sh):
// set on the root window as a colour manager sets it, read back.
#include "colour/rootwindowprofile.h"
#include "colour/tests/iccproperty.h"
#include "colour/tests/madeprofiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace ombrevast::colour;
using namespace ombrevast::colour::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Xvfb resets itself when its last client goes, and refuses connections while
// it does: one connection held for the whole program keeps a test's connection
// from meeting the reset that the previous test's departure set off.
class HeldConnection : public ::testing::Environment {
public:
    // The connection is never used for requests; only keeping it open matters. Its result is not
    // checked here, because RootWindow::SetUp reports a missing server.
    void SetUp() override { m_connection = xcb_connect(nullptr, nullptr); }
    void TearDown() override { xcb_disconnect(m_connection); }

private:
    xcb_connection_t *m_connection = nullptr;
};
// Registration runs during static initialisation, before any test. Google Test takes ownership of
// the environment, and the pointer is kept only so the call has somewhere to go.
const ::testing::Environment *const heldConnection =
    ::testing::AddGlobalTestEnvironment(new HeldConnection);

// Each test gets a new connection and starts with both properties deleted, so nothing one test
// sets can reach the next.
class RootWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A null display name makes xcb connect to the server named by $DISPLAY.
        m_connection.reset(xcb_connect(nullptr, nullptr));
        ASSERT_FALSE(xcb_connection_has_error(m_connection.get()))
            << "needs an X server: run under tools/with-xvfb.sh";
        // The helpers return an error text, which is expected to be empty on success.
        for (const char *name : {"_ICC_PROFILE", "_ICC_PROFILE_1"})
            ASSERT_EQ(deleteIccProperty(connection(), name), "");
    }

    xcb_connection_t *connection() { return m_connection.get(); }

    // The format is the number of bits per item, 8 unless given. An ASSERT inside this helper ends
    // only the helper, not the calling test.
    void set(const char *name, const Bytes &bytes, int format = 8) {
        ASSERT_EQ(setIccProperty(connection(), name, bytes, format), "");
    }

private:
    // The deleter is xcb_disconnect, so the connection closes when the fixture is destroyed.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection{nullptr,
                                                                              &xcb_disconnect};
};

// The file is read once and kept in a function-local static that all tests share.
const Bytes &adobe() {
    static const Bytes bytes = fileBytes(kIccDir + "compatibleWithAdobeRGB1998.icc");
    return bytes;
}

} // namespace

// Monitor 0 maps to _ICC_PROFILE. With no such property the read reports Absent, and the display
// has no profile, no warning and the colours of srgbStandIn().
TEST_F(RootWindow, NoPropertyIsNoProfile) {
    const RootWindowProperty property = readRootWindowProperty(connection(), 0);
    EXPECT_EQ(property.status, RootWindowProperty::Status::Absent);
    EXPECT_EQ(property.name, "_ICC_PROFILE");
    const Display display = displayFromRootWindow(connection());
    EXPECT_EQ(display.status, Display::Status::NoProfile);
    EXPECT_EQ(display.origin.english(), "root window property _ICC_PROFILE");
    EXPECT_EQ(display.source(), "none: taken as sRGB");
    EXPECT_TRUE(display.warning().empty());
    EXPECT_TRUE(display.profile.isSrgbStandIn());
}

TEST_F(RootWindow, TheProfileIsReadBackByteForByte) {
    set("_ICC_PROFILE", adobe());
    const RootWindowProperty property = readRootWindowProperty(connection(), 0);
    EXPECT_EQ(property.status, RootWindowProperty::Status::Present);
    EXPECT_EQ(property.bytes, adobe());

    // Reading the same bytes from a file gives the reference hash for the root-window result.
    const Display fromFile = displayFromBytes(adobe(), {ProfileOrigin::Kind::File, "adobe.icc"});
    // On Qt's connection, and on one of its own to $DISPLAY.
    for (xcb_connection_t *c : {connection(), static_cast<xcb_connection_t *>(nullptr)}) {
        SCOPED_TRACE(c ? "given connection" : "own connection");
        const Display display = displayFromRootWindow(c);
        ASSERT_EQ(display.status, Display::Status::Profile) << display.fault;
        EXPECT_EQ(display.source(), "root window property _ICC_PROFILE");
        EXPECT_EQ(display.profile.bytes(), adobe());
        EXPECT_EQ(display.profile.sha256(), fromFile.profile.sha256());
        EXPECT_EQ(display.profile.colours().description, "Compatible with Adobe RGB (1998)");
        EXPECT_NEAR(display.profile.colours().green.x, 0.21, 0.0005);
        EXPECT_TRUE(display.profile.colours().farFromSrgb());
    }
}

// Monitor n above 0 reads _ICC_PROFILE_n. Monitor 2 still has no profile even though monitors 0
// and 1 do.
TEST_F(RootWindow, EachMonitorHasItsOwnProperty) {
    set("_ICC_PROFILE", adobe());
    set("_ICC_PROFILE_1", fileBytes(kIccDir + "sRGB.icc"));
    const Display second = displayFromRootWindow(connection(), 1);
    ASSERT_EQ(second.status, Display::Status::Profile) << second.fault;
    EXPECT_EQ(second.source(), "root window property _ICC_PROFILE_1");
    EXPECT_EQ(second.profile.colours().description, "sRGB");
    EXPECT_EQ(displayFromRootWindow(connection(), 2).status, Display::Status::NoProfile);
}

TEST_F(RootWindow, ALargePropertyIsReadWhole) {
    // Bytes after the profile's own size are read, summed and then ignored:
    // 3 MiB takes several replies from the server.
    Bytes padded = fileBytes(kIccDir + "sRGB.icc");
    // 3 << 20 is 3,145,728 bytes: the profile followed by filler bytes of 0x5a.
    padded.resize(3 << 20, 0x5a);
    set("_ICC_PROFILE", padded);
    const RootWindowProperty property = readRootWindowProperty(connection(), 0);
    EXPECT_EQ(property.status, RootWindowProperty::Status::Present);
    EXPECT_EQ(property.bytes.size(), padded.size());
    // Using EXPECT_TRUE on == keeps a failure from printing both 3 MiB vectors.
    EXPECT_TRUE(property.bytes == padded);
    const Display display = displayFromRootWindow(connection());
    EXPECT_EQ(display.status, Display::Status::Profile) << display.fault;
    EXPECT_EQ(display.profile.bytes().size(), padded.size());
}

// Each bad property must give a Damaged display whose warning names the property and the fault,
// with the colours of srgbStandIn().
TEST_F(RootWindow, ADamagedPropertyIsAWarningThatNamesTheFault) {
    const struct {
        const char *name;
        Bytes bytes;
        int format;
        const char *warning;
    } cases[] = {
        {"truncated", Bytes(adobe().begin(), adobe().begin() + 200), 8,
         "display profile from root window property _ICC_PROFILE is damaged: truncated: the "
         "header gives 580 bytes, 200 are there; the display is taken as sRGB"},
        {"empty",
         {},
         8,
         "display profile from root window property _ICC_PROFILE is damaged: empty: no bytes at "
         "all; the display is taken as sRGB"},
        {"32-bit items", adobe(), 32,
         "display profile from root window property _ICC_PROFILE is damaged: property "
         "_ICC_PROFILE holds 32-bit items; an ICC profile is 8-bit (CARDINAL); the display is "
         "taken as sRGB"},
        {"a grey profile", fileBytes(kIccDir + "Gray.icc"), 8,
         "display profile from root window property _ICC_PROFILE is damaged: colour space 'GRAY' "
         "(grey), not RGB; the display is taken as sRGB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        set("_ICC_PROFILE", c.bytes, c.format);
        const Display display = displayFromRootWindow(connection());
        EXPECT_EQ(display.status, Display::Status::Damaged);
        EXPECT_EQ(display.warning().english(), c.warning);
        EXPECT_TRUE(display.profile.isSrgbStandIn());
    }
}

// This is a plain test, not the fixture, so it needs no server. It clears $DISPLAY, then points it
// at a display with no server, and restores it at the end.
TEST(NoXServer, IsNoProfile) {
    const char *saved = std::getenv("DISPLAY");
    // The value is copied, because the pointer from getenv may not stay valid after setenv or
    // unsetenv.
    const std::string display = saved ? saved : "";
    ::unsetenv("DISPLAY");
    const Display none = displayFromRootWindow(nullptr);
    EXPECT_EQ(none.status, Display::Status::NoProfile);
    EXPECT_EQ(none.source(), "none: taken as sRGB");
    // An X server that is not there.
    ::setenv("DISPLAY", ":9999", 1);
    EXPECT_EQ(displayFromRootWindow(nullptr).status, Display::Status::NoProfile);
    // If $DISPLAY was set before, its value is put back; otherwise it is left unset.
    if (saved)
        ::setenv("DISPLAY", display.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}
