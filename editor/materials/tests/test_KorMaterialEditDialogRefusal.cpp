#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>
#include <KorvinaTest/CellTyping.h>
#include <KorvinaTest/DesktopLocale.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMaterialEditDialog.h"
#include "KorMaterialEditWidget.h"
#include "KorSettings.h"
#include "MaterialEditFixtures.h"

using namespace MaterialEditFixtures;

namespace {

const QString RHO = QString(QChar(0x03C1)) + " - ";

using KorvinaTest::settle;

/*! The material editor dialog on a material of density 1600 in a project folder, on a C or a
	German desktop with the program's number convention. */
class MaterialEditDialogRefusal : public KorvinaTest::DesktopLocaleTest {
protected:
	void SetUp() override {
		ASSERT_NO_FATAL_FAILURE(KorvinaTest::DesktopLocaleTest::SetUp());
		Panelo::LanguageHandler::setNumberConvention();
		m_settings = makeSettings(QString::fromStdString(m_dir.path("db")), QString::fromStdString(m_dir.path("db_user")));
		QDir().mkpath(QString::fromStdString(m_dir.path("project")));
		m_file = QString::fromStdString(m_dir.path("project/plaster_2.m6"));
		m_dialog.reset(new KorMaterialEditDialog(nullptr));
		m_dialog->setLanguage("en");
	}
	void TearDown() override {
		QToolTip::hideText();
		Panelo::Dialogs::restoreDefaults();
		m_dialog.reset();
		KorvinaTest::DesktopLocaleTest::TearDown();
		Panelo::LanguageHandler::setNumberConvention();
	}

	KorvinaTest::ScratchDir					m_dir;
	std::unique_ptr<KorSettings>			m_settings;
	QString									m_file;
	std::unique_ptr<KorMaterialEditDialog>	m_dialog;
};

} // namespace


// "1700,5" typed into the density's cell (left by Return, or not at all), then a click on OK:
// the dialog stays open with the editor, its text and the reason, and no file is written. The
// text mended, OK saves 1700.5.
TEST_P(MaterialEditDialogRefusal, OkClickedOnARefusedCellKeepsTheDialog) {
	for (const bool returnFirst : { false, true }) {
		SCOPED_TRACE(returnFirst ? "Return, click on OK" : "click on OK");
		QFile::remove(m_file);
		bool heldOpen = false;
		bool editorKept = false;
		QString reason;
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			// as exec() does: no result from the last run
			d.setResult(0);
			d.show();
			QApplication::setActiveWindow(&d);
			settle();
			QTableWidget * table = d.findChild<QTableWidget *>("tableWidgetBasicProperties");
			QPointer<Panelo::ValidatingLineEdit> edit = KorvinaTest::typeIntoCell(table, rowOf(table, RHO), 1, "1700,5");
			if (edit.isNull())
				return int(QDialog::Rejected);
			if (returnFirst)
				QTest::keyClick(edit, Qt::Key_Return);
			settle();
			QPushButton * ok = d.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok);
			QTest::mouseClick(ok, Qt::LeftButton);
			settle();
			heldOpen = d.isVisible() && d.result() != QDialog::Accepted;
			editorKept = !edit.isNull() && KorvinaTest::openCellEditor(table) == edit && edit->text() == "1700,5" && edit->hasFocus();
			reason = QToolTip::isVisible() ? QToolTip::text() : QString();
			if (GetParam() == std::string("C") && returnFirst)
				d.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorMaterialEditDialog_refused_cell_ok.png");
			if (edit.isNull())
				return d.result();
			// mended: OK takes it
			QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
			QTest::keyClicks(edit, "1700.5");
			QTest::mouseClick(ok, Qt::LeftButton);
			settle();
			return d.result();
		};
		EXPECT_TRUE(m_dialog->edit(m_file, thermalMaterial()));
		EXPECT_TRUE(heldOpen) << "the dialog closed as accepted";
		EXPECT_TRUE(editorKept) << "the cell's editor was closed or lost its text";
		EXPECT_TRUE(reason.contains("1700.5")) << reason.toStdString();
		PORA::Material saved;
		saved.read(ZEK::Path(m_file.toStdString()));
		EXPECT_DOUBLE_EQ(saved.m_paraStorage[PORA::Material::MP_RHO].get_value(), 1700.5);
	}
}

INSTANTIATE_TEST_SUITE_P(Desktops, MaterialEditDialogRefusal, ::testing::Values("C", "de_DE.UTF-8"),
	[](const ::testing::TestParamInfo<const char *> & info) {
		return std::string(info.param) == "C" ? std::string("C") : std::string("German");
	});
