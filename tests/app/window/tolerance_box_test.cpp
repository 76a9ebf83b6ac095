// The tolerance box of the whole window, in a number format with a decimal
// point: a decimal comma is read too, a text that is no number compares at
// 1.0 and says so, and the settings keep the last tolerance that was one.
#include <QApplication>
#include <QSettings>
#include <QTest>
#include <memory>

#include "app/window/form.h"
#include "window_rig.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

namespace {

struct Rig : WindowRig {
    // Drawing 2's line lies 0.5 away from drawing 1's; the circles match.
    void PickThePair() {
        Pick(1, File("a.dxf", SmallDxf(0)));
        Pick(2, File("b.dxf", SmallDxf(0.5)));
    }
    QString Compare(const QString& typed) {
        Edit4(*form)->setText(typed);
        form->Button1Click();
        return prompts.boxes.empty() ? QString() : prompts.boxes.back().text;
    }
    QString StoredTolerance() {
        form->close();
        return QSettings(paths.settingsFile, QSettings::IniFormat).value("Param/g_faz").toString();
    }
};

QString Counts(int one, int two) {
    return QStringLiteral("図面１：%1").arg(one) + QChar(13) +
           QStringLiteral("図面２：%1").arg(two);
}

}  // namespace

class ToleranceBoxTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void numberFormatHasADecimalPoint();
    void typedToleranceIsReadWithAPointOrAComma_data();
    void typedToleranceIsReadWithAPointOrAComma();
    void notANumberComparesAtOneSaysSoAndIsNotStored();
};

void ToleranceBoxTest::numberFormatHasADecimalPoint() {
    // main() sets LC_ALL=C: a decimal comma is then foreign to the format.
    QCOMPARE(QLocale::system().decimalPoint(), QString("."));
}

void ToleranceBoxTest::typedToleranceIsReadWithAPointOrAComma_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("stored");
    QTest::newRow("point") << "0.1" << Counts(1, 1) << "0.1";
    QTest::newRow("comma") << "0,1" << Counts(1, 1) << "0.1";
    QTest::newRow("comma, wide enough") << "0,75" << Counts(0, 0) << "0.75";
    QTest::newRow("full-width") << QString::fromUtf8("０．２") << Counts(1, 1) << "0.2";
}

void ToleranceBoxTest::typedToleranceIsReadWithAPointOrAComma() {
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QString, stored);
    Rig rig;
    rig.Open();
    rig.PickThePair();
    QCOMPARE(rig.Compare(typed), result);
    QCOMPARE(rig.StoredTolerance(), stored);
}

void ToleranceBoxTest::notANumberComparesAtOneSaysSoAndIsNotStored() {
    Rig rig;
    WriteFile(rig.paths.settingsFile, "[Param]\ng_faz=0.25\n");
    rig.Open();
    rig.PickThePair();
    // 1.0 takes the 0.5 move in; the message says why in a line of its own.
    QCOMPARE(rig.Compare("abc"),
             Counts(0, 0) + QChar(13) +
                 QString::fromUtf8("許容値 \"abc\" は数ではないため，1.000 で比較しました"));
    QCOMPARE(rig.StoredTolerance(), QString("0.25"));

    // A tolerance that was a number and compared is kept over a later word.
    Rig again;
    again.Open();
    again.PickThePair();
    QCOMPARE(again.Compare("0,05"), Counts(1, 1));
    QCOMPARE(again.Compare("x"),
             Counts(0, 0) + QChar(13) +
                 QString::fromUtf8("許容値 \"x\" は数ではないため，1.000 で比較しました"));
    QCOMPARE(again.StoredTolerance(), QString("0.05"));
}

int main(int argc, char** argv) {
    qputenv("LC_ALL", "C");
    QApplication app(argc, argv);
    ToleranceBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tolerance_box_test.moc"
