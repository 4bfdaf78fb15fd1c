// The bitmap item on both drivers: storing (add or replace by identifier), loading, and the stored
// picture format, byte for byte.
#include "database/Database.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "store/BmpItem.h"
#include "store/ZelmarRecordset.h"
#include "tests/support/DriverTest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Bytes = std::vector<BYTE>;

// A display-format picture whose every byte differs from its neighbours'.
Bytes Pattern(std::size_t size, unsigned seed)
{
    Bytes bytes(size);
    // The same size and seed give the same bytes, so a test can build its expected picture anew
    // instead of keeping a copy. The top byte is taken because the low bits of such a generator
    // repeat after short periods.
    std::uint32_t x = seed * 2654435761u + 7;
    for (BYTE& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<BYTE>(x >> 24);
    }
    return bytes;
}

// Each row is width * 4 bytes, which needs no padding: 3 x 2 pixels take 24 bytes. The caller owns
// the handle and either attaches it to an item or deletes it.
HBITMAP DisplayBitmap(int width, int height, unsigned seed)
{
    const Bytes bits = Pattern(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height), seed);
    return CreateBitmap(width, height, 1, 32, bits.data());
}

// The size comes from the bitmap's own row bytes, so it also fits monochrome rows and their
// padding. The handle stays with the caller.
Bytes BitsOf(HBITMAP bitmap)
{
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    Bytes bits(static_cast<std::size_t>(bm.bmWidthBytes) * static_cast<std::size_t>(bm.bmHeight) * bm.bmPlanes);
    GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    return bits;
}

class BmpItemTest : public testsupport::DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this test the lines
        // below would run with no data source set up.
        if (IsSkipped()) return;
        ASSERT_TRUE(m_db.Open(nullptr, FALSE, FALSE, "ODBC;DSN=BitmapDB;"));
    }

    // The stored picture of the first row with nID, as its bytes, or nullopt for none.
    std::optional<Bytes> StoredPicture(int nID)
    {
        zelmarRecordset rs(&m_db);
        // GetBuffer(255) leaves room for 255 characters and the terminating zero, hence 256.
        // ReleaseBuffer then takes the length from that zero.
        std::snprintf(rs.m_strFilter.GetBuffer(255), 256, "ID=%d", nID);
        rs.m_strFilter.ReleaseBuffer();
        rs.Open();
        rs.MoveFirst();
        std::optional<Bytes> picture;
        // A row whose picture is NULL ends here as well, so nullopt means either no row or no
        // picture.
        if (!rs.IsEOF() && rs.FetchLongBinary(rs.m_Bmp)) {
            const auto* p = static_cast<const BYTE*>(GlobalLock(rs.m_Bmp.m_hData));
            // The length is the recorded one, as GlobalAlloc may make the block larger than was
            // asked for.
            picture = Bytes(p, p + rs.m_Bmp.m_dwDataLength);
            GlobalUnlock(rs.m_Bmp.m_hData);
        }
        rs.Close();
        return picture;
    }

    // Replaces the stored picture of the row of nID with raw bytes, past the item.
    void WritePicture(int nID, const Bytes& bytes)
    {
        zelmarRecordset rs(&m_db);
        std::snprintf(rs.m_strFilter.GetBuffer(255), 256, "ID=%d", nID);
        rs.m_strFilter.ReleaseBuffer();
        rs.Open();
        rs.MoveFirst();
        ASSERT_FALSE(rs.IsEOF());
        rs.Edit();
        rs.m_Bmp.m_hData = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
        if (!bytes.empty()) std::memcpy(GlobalLock(rs.m_Bmp.m_hData), bytes.data(), bytes.size());
        GlobalUnlock(rs.m_Bmp.m_hData);
        rs.m_Bmp.m_dwDataLength = static_cast<DWORD>(bytes.size());
        // The bytes were changed behind the handle, so the field is marked by hand: dirty, to have
        // Update write it, and not null, to have the bytes written instead of NULL.
        rs.SetFieldDirty(&rs.m_Bmp);
        rs.SetFieldNull(&rs.m_Bmp, FALSE);
        rs.Update();
        rs.Close();
    }

    // Returns the code of Store, 0 for success. The bitmap is handed over to the item, so callers
    // neither delete it nor use it afterwards; a null one leaves the item without a picture.
    short StoreItem(short nID, const char* descr, HBITMAP bitmap)
    {
        CBmpItem item;
        item.m_nID = nID;
        item.m_strDescr = descr;
        if (bitmap != nullptr) item.Attach(bitmap);
        return item.Store(&m_db);
    }

    // Sorted, so that comparisons do not depend on the order in which a server returns its rows.
    Rows Table() { return Source().Query("SELECT ID, Descr, length(Bmp) FROM BITMAPS ORDER BY ID, Descr"); }

    CDatabase m_db;
};

TEST_P(BmpItemTest, StoringAddsThenReplacesAndNeverRewritesTheIdentifier)
{
    ASSERT_EQ(StoreItem(7, "first", DisplayBitmap(3, 2, 1)), 0);
    EXPECT_EQ(Table(), (Rows{{"7", "first", std::to_string(14 + 3 * 4 * 2)}}));

    // From now on an update that names ID is refused: replacing must not name it.
    if (IsSqlite()) {
        Source().Execute("CREATE TRIGGER keep_id BEFORE UPDATE OF ID ON BITMAPS BEGIN SELECT RAISE(ABORT, 'ID rewritten'); END");
    } else {
        Source().Execute("CREATE FUNCTION refuse_id() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'ID rewritten'; END$$");
        Source().Execute("CREATE TRIGGER keep_id BEFORE UPDATE OF ID ON BITMAPS FOR EACH ROW EXECUTE FUNCTION refuse_id()");
    }
    // The other size makes the replacement visible in the length: 14 + 5 * 4 * 5 = 114 bytes after
    // 38 for the first picture.
    ASSERT_EQ(StoreItem(7, "second", DisplayBitmap(5, 5, 2)), 0);
    EXPECT_EQ(Table(), (Rows{{"7", "second", std::to_string(14 + 5 * 4 * 5)}}));

    CBmpItem loaded;
    EXPECT_NE(loaded.Load(7, &m_db), 0);
    EXPECT_EQ(loaded.m_strDescr, "second");
    // Built again from the same seed, because the stored bitmap went to the item inside StoreItem.
    const HBITMAP expected = DisplayBitmap(5, 5, 2);
    EXPECT_EQ(BitsOf(reinterpret_cast<HBITMAP>(loaded.GetSafeHandle())), BitsOf(expected));
    DeleteObject(expected);
}

TEST_P(BmpItemTest, WithSeveralRowsOfOneIdentifierStoreReplacesAndLoadReadsTheFirst)
{
    Source().Execute("INSERT INTO BITMAPS (ID, Descr) VALUES (3, 'a'), (3, 'b'), (4, 'other')");
    // Deliberately without ORDER BY: the test needs the rows in the order the server gives them,
    // since the first of them is the one to be replaced.
    const Rows before = Source().Query("SELECT Descr FROM BITMAPS WHERE ID = 3");
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(StoreItem(3, "replaced", DisplayBitmap(1, 1, 3)), 0);
    Rows after = Source().Query("SELECT Descr FROM BITMAPS WHERE ID = 3");
    // The first row the query returned is the one replaced; the other is as it was. (Where the
    // replaced row comes now depends on the server: PostgreSQL writes a new version of it.)
    const Rows firstNow = {after.front()};
    // Sorting loses the server's order, so the row that Load should find was copied out before.
    std::sort(after.begin(), after.end());
    Rows expected{{"replaced"}, before[1]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
    CBmpItem item;
    EXPECT_NE(item.Load(3, &m_db), 0);
    EXPECT_EQ(item.m_strDescr.str(), firstNow.front().front());
    EXPECT_EQ(Table().size(), 3u);
}

TEST_P(BmpItemTest, LoadingAMissingIdentifierKeepsDescriptionAndBitmap)
{
    CBmpItem item;
    item.m_strDescr = "kept";
    const HBITMAP bitmap = DisplayBitmap(2, 2, 4);
    item.Attach(bitmap);
    // A missing row is -1, while a failed database is 0.
    EXPECT_EQ(item.Load(-42, &m_db), -1);
    // The item takes over the identifier asked for even though no row has it.
    EXPECT_EQ(item.m_nID, -42);
    EXPECT_EQ(item.m_strDescr, "kept");
    EXPECT_EQ(item.GetSafeHandle(), bitmap);
}

TEST_P(BmpItemTest, LoadingAFoundRowDeletesThePreviousBitmap)
{
    ASSERT_EQ(StoreItem(1, "one", DisplayBitmap(4, 4, 5)), 0);
    CBmpItem item;
    item.Attach(DisplayBitmap(8, 8, 6));
    // Counted with the 8 x 8 bitmap already attached, so each load must free as many objects as it
    // creates; three loads would add up even a single object left behind.
    const std::size_t objects = GdiObjectCount();
    for (int i = 0; i < 3; ++i) EXPECT_NE(item.Load(1, &m_db), 0);
    EXPECT_EQ(GdiObjectCount(), objects);  // one bitmap before, one after
    BITMAP bm;
    GetObject(item.GetSafeHandle(), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
}

TEST_P(BmpItemTest, TheStoredFormatIsTheDescriptionAndTheBitsToTheByte)
{
    // 16 x 16 monochrome: 2 row bytes, 32 bytes of bits, 46 in all.
    Bytes mono(32);
    // The values run from 0x00 to 0xFF over 16 bytes and then repeat: at i = 16 the product 0x110
    // is cut to 0x10.
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<BYTE>(0x11 * i);
    ASSERT_EQ(StoreItem(16, "mono", CreateBitmap(16, 16, 1, 1, mono.data())), 0);
    const std::optional<Bytes> stored = StoredPicture(16);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 46u);
    const Bytes description(stored->begin(), stored->begin() + 14);
    // type 0, width 16, height 16, row bytes 2, planes 1, bits per pixel 1, bits pointer 0.
    EXPECT_EQ(description, (Bytes{0, 0, 16, 0, 16, 0, 2, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(stored->begin() + 14, stored->end()), mono);

    // A display picture: 32 bits per pixel, four row bytes per pixel.
    ASSERT_EQ(StoreItem(17, "display", DisplayBitmap(300, 2, 7)), 0);
    const std::optional<Bytes> display = StoredPicture(17);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->size(), 14u + 300 * 4 * 2);
    // Numbers are stored low byte first: width 300 is 0x012C, row bytes 1200 are 0x04B0. The last
    // four bytes, the bits pointer, are left out of this comparison.
    EXPECT_EQ(Bytes(display->begin(), display->begin() + 10), (Bytes{0, 0, 0x2C, 0x01, 2, 0, 0xB0, 0x04, 1, 32}));
}

TEST_P(BmpItemTest, TheStoredTypeAndBitsPointerDoNotMatter)
{
    ASSERT_EQ(StoreItem(5, "x", DisplayBitmap(6, 3, 8)), 0);
    Bytes stored = *StoredPicture(5);
    const HBITMAP reference = DisplayBitmap(6, 3, 8);
    for (const auto& [type, pointer] : {std::pair<BYTE, BYTE>{0xFF, 0xAB}, {0x12, 0x00}, {0x00, 0xFF}}) {
        stored[0] = type;
        stored[1] = type;
        // Bytes 10 to 13 are the bits pointer. Width, height, row bytes and planes keep their
        // stored values, as does the picture behind them.
        std::memset(stored.data() + 10, pointer, 4);
        stored[9] = 7;  // bits per pixel, not read back either
        WritePicture(5, stored);
        CBmpItem item;
        ASSERT_NE(item.Load(5, &m_db), 0);
        ASSERT_NE(item.GetSafeHandle(), nullptr);
        EXPECT_EQ(BitsOf(reinterpret_cast<HBITMAP>(item.GetSafeHandle())), BitsOf(reference));
    }
    DeleteObject(reference);
}

TEST_P(BmpItemTest, ALargePhotoRoundTrips)
{
    const HBITMAP photo = DisplayBitmap(4000, 3000, 9);
    // Read before storing, because StoreItem gives the photo away. These are 4000 * 4 * 3000 =
    // 48,000,000 bytes, far more than the first read of a long value brings.
    const Bytes bits = BitsOf(photo);
    ASSERT_EQ(StoreItem(4000, "photo", photo), 0);
    CBmpItem item;
    ASSERT_NE(item.Load(4000, &m_db), 0);
    BITMAP bm;
    GetObject(item.GetSafeHandle(), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4000);
    EXPECT_EQ(bm.bmHeight, 3000);
    EXPECT_TRUE(BitsOf(reinterpret_cast<HBITMAP>(item.GetSafeHandle())) == bits);
}

TEST_P(BmpItemTest, AnItemWithoutABitmapStoresItsIdentifierAndDescriptionOnly)
{
    ASSERT_EQ(StoreItem(9, "no picture", nullptr), 0);
    EXPECT_EQ(Source().Query("SELECT ID, Descr, Bmp IS NULL FROM BITMAPS"), (Rows{{"9", "no picture", IsSqlite() ? "1" : "1"}}));
    // Replacing keeps the picture the row had.
    ASSERT_EQ(StoreItem(9, "with", DisplayBitmap(2, 1, 10)), 0);
    // No bitmap this time, yet the length below is still 14 + 8 = 22: the description is written
    // alone.
    ASSERT_EQ(StoreItem(9, "renamed", nullptr), 0);
    EXPECT_EQ(Table(), (Rows{{"9", "renamed", std::to_string(14 + 8)}}));
}

TEST_P(BmpItemTest, APictureTheFormatCannotHoldWritesNothing)
{
    ASSERT_EQ(StoreItem(2, "before", DisplayBitmap(2, 2, 11)), 0);
    // 9000 pixels at four bytes are 36000 row bytes: more than the format's 16-bit field holds.
    EXPECT_EQ(StoreItem(2, "after", DisplayBitmap(9000, 1, 12)), CBmpItem::kPictureNotStored);
    // The same refusal on the adding path: no row 3 may appear, just as row 2 must keep its old
    // description along with its old picture.
    EXPECT_EQ(StoreItem(3, "new", DisplayBitmap(9000, 1, 12)), CBmpItem::kPictureNotStored);
    EXPECT_EQ(Table(), (Rows{{"2", "before", std::to_string(14 + 16)}}));
    // The widest the format holds at 32 bits per pixel.
    EXPECT_EQ(StoreItem(4, "widest", DisplayBitmap(8191, 1, 13)), 0);
}

TEST_P(BmpItemTest, AMissingOrShortPictureLeavesTheItemWithoutABitmap)
{
    Source().Execute("INSERT INTO BITMAPS (ID, Descr) VALUES (1, 'none')");
    ASSERT_EQ(StoreItem(2, "short", DisplayBitmap(4, 4, 14)), 0);
    Bytes shortened = *StoredPicture(2);
    // The description still announces 4 * 4 * 4 = 64 bytes of bits, but 63 follow.
    shortened.resize(shortened.size() - 1);
    WritePicture(2, shortened);
    ASSERT_EQ(StoreItem(3, "tiny", DisplayBitmap(1, 1, 15)), 0);
    // Three bytes do not even fill the 14-byte description.
    WritePicture(3, Bytes{1, 2, 3});
    for (const short nID : {short{1}, short{2}, short{3}}) {
        CBmpItem item;
        // A bitmap is attached first, so that the null handle below shows the old picture was
        // dropped and not merely never set.
        item.Attach(DisplayBitmap(1, 1, 16));
        EXPECT_NE(item.Load(nID, &m_db), 0) << nID;  // the row is found ...
        EXPECT_EQ(item.GetSafeHandle(), nullptr) << nID;  // ... but no picture comes of it
    }
}

TEST_P(BmpItemTest, AFailedDatabaseIsAReturnCodeAndTheItemUnchanged)
{
    CDatabase closed;  // never opened
    CBmpItem item;
    item.m_nID = 1;
    item.m_strDescr = "d";
    EXPECT_NE(item.Store(&closed), 0);
    EXPECT_EQ(item.Load(5, &closed), 0);
    // As with a missing row, the identifier is set although the load failed.
    EXPECT_EQ(item.m_nID, 5);
    // The second kind of failure: the connection is open, but the statement cannot run.
    Source().Execute("DROP TABLE BITMAPS");
    EXPECT_NE(item.Store(&m_db), 0);
    EXPECT_EQ(item.Load(1, &m_db), 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, BmpItemTest, testing::Values(testsupport::kTestDriver), testsupport::DriverParamName);

}  // namespace
