// The texts that end an import: what was added, and what was left out and why.
#include "app/ImportMessages.h"
#include "towers/ImportOutcome.h"

#include <gtest/gtest.h>

using namespace tessarin;

namespace {

TEST(ImportMessages, TowerImportSaysWhatItLeftOut) {
    ImportOutcome done;
    // An outcome with no counts set gives the bare completion text: a count of zero adds no line.
    EXPECT_EQ(TowerImportMessage(done), "ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。");
    done.tooLong = 2;
    done.unreadable = 1;
    // Counts that are not zero each add a line, joined by \r, the over-long records before the
    // unreadable ones.
    EXPECT_EQ(TowerImportMessage(done),
              "ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。\r"
              "1行が 32765 文字を超えるため登録しなかったﾀﾜｰ位置: 2 件\r"
              "ﾃﾞｰﾀﾌｧｲﾙとして読めない欄があるため登録しなかったﾀﾜｰ位置: 1 件");
}

TEST(ImportMessages, TowerImportFailures) {
    // The status text "why" must not reach the user. With no reason and no file set, only the
    // general failure text appears.
    ImportOutcome failed;
    failed.status = Status::Fail("why");
    EXPECT_EQ(TowerImportMessage(failed), "ｲﾝﾎﾟｰﾄに失敗しました。\rﾃﾞｰﾀﾌｧｲﾙを確認して下さい。");
    // The import's reason (a character named is one) and the file it lies in.
    failed.notice = "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で表せない文字「é」(U+00E9) があります。";
    // Notice and reason hold the same sentence here, yet the message shows it once, followed by
    // the file.
    failed.reason = failed.notice;
    failed.failedFile = "/home/taro/new.imp";
    EXPECT_EQ(TowerImportMessage(failed), "ｲﾝﾎﾟｰﾄに失敗しました。\rﾃﾞｰﾀﾌｧｲﾙを確認して下さい。\r"
                                          "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で表せない文字「é」(U+00E9) "
                                          "があります。\rﾌｧｲﾙ: /home/taro/new.imp");
    ImportOutcome over;
    over.status = Status::Fail("why");
    // Going over the limit replaces the general failure text. The 30002 in the message comes from
    // recordsAfter.
    over.overLimit = true;
    over.recordsAfter = 30002;
    EXPECT_EQ(TowerImportMessage(over),
              "ﾀﾜｰﾃﾞｰﾀは 30001 件までです。\r"
              "ｲﾝﾎﾟｰﾄすると 30002 件になるため、何も追加しませんでした。");
}

TEST(ImportMessages, FlightGearImportCountsEveryReason) {
    ImportOutcome done;
    done.added = 5;
    done.known = 1;
    done.tooLong = 1;
    done.malformed = 3;
    EXPECT_EQ(FlightGearImportMessage(done),
              "ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。\r追加したﾀﾜｰ位置: 5 件\r登録済みのﾀﾜｰ位置: 1 件\r"
              "1行が 32765 文字を超えるため登録しなかったﾀﾜｰ位置: 1 件\r"
              "数値が不正なため読み飛ばした行: 3 件");
}

} // namespace
