#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <QLineEdit>
#include <QSettings>
#include <QToolButton>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/RunningSolver.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "KorMaterialDBEntry.h"
#include "KorMaterialListExportDialog.h"
#include "KorSettings.h"

namespace {

const char * const HEADER = "MaterialID;AquisitionID;BaseName;Name;Laboratory;Producer;Product ID;Comments;"
							"First category;Density;HeatCapacity;Lambda;Mew;Aw;Kleff;Theta80;ThetaPor;ThetaEff;sd value\n";

KorMaterialDBEntry brick() {
	PORA::Material m;
	m.m_ID = 2015;
	m.m_filename = ZEK::Path("/db/my_db/brick_2015.m6");
	m.m_identification.m_aquisitionID = 7;
	m.m_identification.m_name.setString("Brick \"red\"", "en");
	m.m_identification.m_name.setString("Ziegel", "de");
	m.m_identification.m_producer.setString("=HYPERLINK(\"x\")", "en");
	m.m_identification.m_comments.setString("a;b", "en");
	m.m_identification.m_category = PORA::MaterialCategory(3, 0, 0);
	m.m_paraStorage[PORA::Material::MP_RHO].set("RHO", 1800);
	m.m_paraStorage[PORA::Material::MP_THETA_POR].set("THETA_POR", 0.3);
	m.m_paraTransport[PORA::Material::MP_LAMBDA].set("LAMBDA", 0.04);
	m.m_paraTransport[PORA::Material::MP_AW].set("AW", 1e-5);
	m.m_paraTransport[PORA::Material::MP_SD].set("SD", 1234567);
	return KorMaterialDBEntry(m);
}

KorMaterialDBEntry bare() {
	PORA::Material m;
	m.m_ID = 12;
	m.m_filename = ZEK::Path("/db/plain.m6");
	return KorMaterialDBEntry(m);
}

std::string fileText(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

} // namespace


TEST(KorMaterialListExportDialog, ListHoldsOneQuotedAndNumberedLinePerMaterial) {
	EXPECT_EQ(KorMaterialListExportDialog::listText({}, "en"), HEADER);

	const KorMaterialDBEntry a = brick();
	const KorMaterialDBEntry b = bare();
	const QString text = KorMaterialListExportDialog::listText({ &a, &b }, "en");
	const QStringList lines = text.split('\n');
	ASSERT_EQ(lines.size(), 4);			// header, two materials, nothing after the last line feed
	// base name cut at the number of the file name; category 3 written as 2; no Kleff: a blank;
	// inner quotes doubled, a formula-like text defused
	EXPECT_EQ(lines[1], "2015;7;\"/db/my_db/brick\";\"Brick \"\"red\"\"\";\"\";\"'=HYPERLINK(\"\"x\"\")\";\"\";\"a:b\";2;"
						"1800;0;0.04;0;1e-05; ;0;0.3;0;1.23457e+06");
	// no category: -1; a file name without number is kept whole; unset optional values blank
	EXPECT_EQ(lines[2], "12;-1;\"/db/plain\";\"\";\"\";\"\";\"\";\"\";-1;0;0;0;0;0; ;0; ;0; ");

	// the base name is a text field like the others: a ";" in a directory name shifts no column
	PORA::Material semicolon = bare().material();
	semicolon.m_filename = ZEK::Path("/db/a;b \"c\"/brick_7.m6");
	const KorMaterialDBEntry c(semicolon);
	EXPECT_TRUE(KorMaterialListExportDialog::listText({ &c }, "en").split('\n')[1].startsWith("12;-1;\"/db/a;b \"\"c\"\"/brick\";\"\";"));

	// texts come in the settings' language only, without falling back to another one
	const QString german = KorMaterialListExportDialog::listText({ &a }, "de");
	EXPECT_TRUE(german.contains(";\"Ziegel\";\"\";\"\";"));
}


TEST(KorMaterialListExportDialog, ExportWritesTheChosenFileOrSaysWhyNot) {
	QSettings("KorvinaTest", "EditorMaterialListExport").clear();
	KorSettings settings("KorvinaTest", "EditorMaterialListExport");
	settings.m_langId = "en";
	KorvinaTest::ScratchDir dir;
	QStringList critical;
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	h.critical = [&](QWidget *, const QString & title, const QString & text) { critical << title + "|" + text; };
	const std::string target = dir.path("list.csv");
	h.getSaveFileName = [&](QWidget *, const QString & caption, const QString & proposed, const QString & filter,
							QFileDialog::Options) {
		EXPECT_EQ(caption, "Save File");
		EXPECT_EQ(proposed, "MaterialDB.csv");
		EXPECT_EQ(filter, "Material List (*.csv)");
		return QString::fromStdString(target);
	};

	const KorMaterialDBEntry b = bare();
	KorMaterialListExportDialog dialog;
	dialog.setMaterials({ &b });
	// no file name: nothing written, nothing said (the caller reports it)
	EXPECT_FALSE(dialog.exportMaterials());
	EXPECT_TRUE(critical.isEmpty());

	dialog.findChild<QToolButton *>("toolButton")->click();
	EXPECT_EQ(dialog.findChild<QLineEdit *>("lineEdit")->text().toStdString(), target);
	ASSERT_TRUE(dialog.exportMaterials());
	EXPECT_EQ(fileText(target), std::string(HEADER) + "12;-1;\"/db/plain\";\"\";\"\";\"\";\"\";\"\";-1;0;0;0;0;0; ;0; ;0; \n");

	// a directory cannot be written as a file
	dialog.findChild<QLineEdit *>("lineEdit")->setText(QString::fromStdString(dir.str()));
	EXPECT_FALSE(dialog.exportMaterials());
	ASSERT_EQ(critical.size(), 1);
	EXPECT_TRUE(critical[0].startsWith("Cannot write file|Couldn't write file '" + QString::fromStdString(dir.str()) + "'"))
		<< critical[0].toStdString();

	// a full disk or a read-only folder: the old list stays whole and the user is told
	dialog.findChild<QLineEdit *>("lineEdit")->setText(QString::fromStdString(target));
	std::vector<KorMaterialDBEntry> many(300, b);
	std::vector<const KorMaterialDBEntry *> pointers;
	for (const KorMaterialDBEntry & e : many)
		pointers.push_back(&e);
	dialog.setMaterials(pointers);
	const std::string old = fileText(target);
	for (int c = 0; c < 2; ++c) {
		SCOPED_TRACE(c == 0 ? "full disk" : "read-only folder");
		critical.clear();
		bool exported = true;
		if (c == 0) {
			const KorvinaTest::FullDisk full(64);
			exported = dialog.exportMaterials();
		}
		else {
			const KorvinaTest::ReadOnlyFolder readOnly(dir.str());
			ASSERT_TRUE(readOnly.holds());
			exported = dialog.exportMaterials();
		}
		EXPECT_FALSE(exported);
		// the file and what the system said
		ASSERT_EQ(critical.size(), 1);
		EXPECT_TRUE(critical[0].startsWith("Cannot write file|Couldn't write file '" + QString::fromStdString(target) + "'"))
			<< critical[0].toStdString();
		EXPECT_TRUE(critical[0].contains(c == 0 ? "File too large" : "Permission denied")
				|| (c != 0 && critical[0].contains("Read-only file system"))) << critical[0].toStdString();
		EXPECT_EQ(fileText(target), old);
	}
	Panelo::Dialogs::restoreDefaults();
	QSettings("KorvinaTest", "EditorMaterialListExport").clear();
}


// The list is not written where a running solver keeps its files, also when the chosen name is a
// link that leads there: the box names the folder and the process, nothing is written.
TEST(KorMaterialListExportDialog, NoListIsWrittenWhereARunningSolverKeepsItsFiles) {
	KorvinaTest::ScratchDir dir;
	QStringList critical;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		critical << title + "|" + text;
	};
	dir.write("w/Wall/results/GeometryInfo.txt", "the run's geometry");
	std::filesystem::create_directories(dir.path("out"));
	std::filesystem::create_symlink(dir.path("w/Wall/results/list.csv"), dir.path("out/list.csv"));
	KorvinaTest::RunningSolver solver(dir.path("w/Wall"));
	ASSERT_TRUE(solver.held());
	const KorMaterialDBEntry b = bare();
	KorMaterialListExportDialog dialog;
	dialog.setMaterials({ &b });
	for (const char * target : { "w/Wall/results/list.csv", "out/list.csv" }) {
		SCOPED_TRACE(target);
		critical.clear();
		dialog.findChild<QLineEdit *>("lineEdit")->setText(QString::fromStdString(dir.path(target)));
		EXPECT_FALSE(dialog.exportMaterials());
		ASSERT_EQ(critical.size(), 1);
		EXPECT_TRUE(critical[0].startsWith("Cannot write file|")) << critical[0].toStdString();
		EXPECT_TRUE(critical[0].contains("/w/Wall' is the output folder of a running solver")) << critical[0].toStdString();
		EXPECT_TRUE(critical[0].contains(QString("process %1").arg(solver.pid()))) << critical[0].toStdString();
		EXPECT_FALSE(std::filesystem::exists(dir.path("w/Wall/results/list.csv")));
	}
	Panelo::Dialogs::restoreDefaults();
}
