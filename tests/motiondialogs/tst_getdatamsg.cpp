// The axis table lookups on a temporary axis configuration domain: the axis count, the
// direction outputs, an empty table, and a statement that fails.
#include "datacenterinterface.h"
#include "domain.h"
#include "getdatamsg.h"
#include "temphome.h"
#include "testregistry.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <memory>
#include <stdexcept>

namespace {

// An axis configuration domain in a temporary folder, published as the open project's.
class TempAxisDomain
{
public:
    TempAxisDomain()
        : m_domain(std::make_unique<compiled::AxisConfigDomain>(m_home.path("inst")))
    {
        compiled::DataCenterInterface::axisConfigDomain = m_domain.get();
    }
    ~TempAxisDomain() { compiled::DataCenterInterface::axisConfigDomain = nullptr; }
    bool exec(const QString &sql)
    {
        return QSqlQuery(QSqlDatabase::database(m_domain->connectionName())).exec(sql);
    }
    bool addAxis(int axisId, int axisNum, const QString &dir)
    {
        QSqlQuery q(QSqlDatabase::database(m_domain->connectionName()));
        q.prepare("INSERT INTO axis_msg (axisId, axisNum, PLS, DIR) VALUES (?, ?, 'Y0', ?)");
        q.addBindValue(axisId);
        q.addBindValue(axisNum);
        q.addBindValue(dir);
        return q.exec();
    }

private:
    tvtest::TempHome m_home;
    std::unique_ptr<compiled::AxisConfigDomain> m_domain;
};

} // namespace

class TestGetDataMsg : public QObject
{
    Q_OBJECT
private slots:
    void emptyTable()
    {
        TempAxisDomain axes;
        GetDataMsg msg;
        QCOMPARE(msg.axisNumber(), -1);
        QCOMPARE(msg.axisDirection(3), QStringLiteral("NULL"));
    }

    // The count comes from the row of axis 0; each axis's own row gives its output, the
    // first of two rows for one axis decides, and an axis without a row gives "NULL".
    void countAndDirections()
    {
        TempAxisDomain axes;
        QVERIFY(axes.addAxis(0, 4, "Y4"));
        QVERIFY(axes.addAxis(1, 4, "Y5"));
        QVERIFY(axes.addAxis(2, 4, "Y6"));
        QVERIFY(axes.addAxis(2, 4, "Y17"));
        GetDataMsg msg;
        QCOMPARE(msg.axisNumber(), 4);
        QCOMPARE(msg.axisDirection(0), QStringLiteral("Y4"));
        QCOMPARE(msg.axisDirection(1), QStringLiteral("Y5"));
        QCOMPARE(msg.axisDirection(2), QStringLiteral("Y6"));
        QCOMPARE(msg.axisDirection(3), QStringLiteral("NULL"));
        QCOMPARE(msg.axisDirection(-1), QStringLiteral("NULL"));
    }

    // A count of 0 is a row, not a missing one.
    void zeroAxes()
    {
        TempAxisDomain axes;
        QVERIFY(axes.addAxis(0, 0, "Y0"));
        QCOMPARE(GetDataMsg().axisNumber(), 0);
    }

    // The values go to the database bound: a text with quotes is a value, not SQL.
    void directionTextIsData()
    {
        TempAxisDomain axes;
        const QString odd = QStringLiteral("Y1\" ; DROP TABLE axis_msg ; --'");
        QVERIFY(axes.addAxis(5, 8, odd));
        GetDataMsg msg;
        QCOMPARE(msg.axisDirection(5), odd);
        QCOMPARE(msg.axisNumber(), -1);
    }

    // A statement that cannot run throws with the database's text; the object stays usable
    // and answers again once the table is back.
    void failingStatementIsSurvived()
    {
        TempAxisDomain axes;
        GetDataMsg msg;
        QVERIFY(axes.exec("DROP TABLE axis_msg"));
        for (int round = 0; round < 2; ++round) {
            try {
                msg.axisNumber();
                QFAIL("no exception for a missing table");
            } catch (const std::runtime_error &e) {
                QVERIFY(QString::fromUtf8(e.what()).contains("axis_msg"));
            }
            QVERIFY_EXCEPTION_THROWN(msg.axisDirection(1), std::runtime_error);
        }
        QVERIFY(axes.exec("CREATE TABLE axis_msg (id INTEGER PRIMARY KEY AUTOINCREMENT, axisId "
                          "INTEGER, axisNum INTEGER, PLS TEXT NOT NULL, DIR TEXT NOT NULL)"));
        QVERIFY(axes.addAxis(0, 2, "Y3"));
        QCOMPARE(msg.axisNumber(), 2);
        QCOMPARE(msg.axisDirection(0), QStringLiteral("Y3"));
    }

    // Without an open project there is no connection: the lookups fail, they do not crash.
    void noProjectFails()
    {
        QVERIFY(!compiled::DataCenterInterface::axisConfig());
        GetDataMsg msg;
        QVERIFY_EXCEPTION_THROWN(msg.axisNumber(), std::runtime_error);
    }
};

TV_TEST_CLASS(TestGetDataMsg)
#include "tst_getdatamsg.moc"
