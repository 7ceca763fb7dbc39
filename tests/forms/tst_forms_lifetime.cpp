// The shared search dialogs live from library load to LibExit, which frees
// them first and second, before the global data module.

#include "data/U_Global_Library.h"
#include "forms/C_PesquisaGlobal7.h"
#include "forms/C_PesquisaGlobal7Report.h"
#include "library/module_api.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace rastro;

class TestFormsLifetime : public QObject {
    Q_OBJECT

private slots:
    void loadCreatesThemAndLibExitFreesThemInOrder()
    {
        QTemporaryDir dir;
        qputenv("RASTRO_SETTINGS", dir.filePath("none.ini").toUtf8());
        QVERIFY(!forms::F_PesquisaGlobal7);
        library::loadModule();
        QVERIFY(data::Global_Library);
        QVERIFY(forms::F_PesquisaGlobal7);
        QVERIFY(forms::F_PesquisaGlobal7Report);
        QVERIFY(!forms::F_PesquisaGlobal7->isVisible());

        QStringList freed;
        connect(forms::F_PesquisaGlobal7, &QObject::destroyed, this, [&] {
            // Taken out of its global reference before it goes.
            QVERIFY(!forms::F_PesquisaGlobal7);
            freed << "pesquisa";
        });
        connect(forms::F_PesquisaGlobal7Report, &QObject::destroyed, this, [&] { freed << "report"; });
        connect(data::Global_Library, &QObject::destroyed, this, [&] { freed << "library"; });
        library::libExit();
        QCOMPARE(freed, (QStringList{"pesquisa", "report", "library"}));
        QVERIFY(!forms::F_PesquisaGlobal7);
        QVERIFY(!forms::F_PesquisaGlobal7Report);
        QVERIFY(!data::Global_Library);
    }
};

QTEST_MAIN(TestFormsLifetime)
#include "tst_forms_lifetime.moc"
