#include <PageStore.h>

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace print;

// A full disk must fail the job at its end, not print pages that were never stored. The
// file buffers small writes, so the failure only shows when the record is flushed.
TEST(PageStore, AWriteToAFullDiskIsReported)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this machine";
    PageStore store(QStringLiteral("/dev/full"));
    ASSERT_TRUE(store.isOk()) << store.errorString().toStdString();
    PageData page;
    page.size = QSizeF(21000, 29700);
    DrawOp text;
    text.text = QStringLiteral("Summe");
    page.ops = {text};
    store.addPage(page);
    EXPECT_FALSE(store.isOk());
    EXPECT_FALSE(store.errorString().isEmpty());
}
