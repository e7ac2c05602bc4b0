#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>

#include "EditorTestPaths.h"
#include "KorMaterialChartTableWidget.h"
#include "MaterialFunctionFixtures.h"
#include <KorvinaTest/CellTyping.h>
#include <KorvinaTest/DesktopLocale.h>
#include <KorvinaTest/TipScreenshot.h>

namespace {

using KorvinaTest::settle;

typedef KorMaterialChartTableWidget W;

const ZEK::LinearSpline & lgKl(const PORA::Material & m) {
	return m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal];
}

/*! The function table on lgKl(Theta_l) (-20, -14, -11) in a main window with a Save shortcut that
	records the material's second value, on a C or a German desktop with the program's number
	convention. */
class CellRefusal : public KorvinaTest::DesktopLocaleTest {
protected:
	void SetUp() override {
		ASSERT_NO_FATAL_FAILURE(KorvinaTest::DesktopLocaleTest::SetUp());
		Panelo::LanguageHandler::setNumberConvention();
		m_material.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] =
			MaterialFunctionFixtures::spline({ 0, 0.1, 0.2 }, { -20, -14, -11 });
		m_widget = new W(nullptr);
		m_window.setCentralWidget(m_widget);
		ASSERT_TRUE(m_widget->setFunction(&m_material, W::KlThetal));
		QAction * save = new QAction("Save", &m_window);
		save->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_S));
		m_window.addAction(save);
		QObject::connect(save, &QAction::triggered, [this]() { m_saved.push_back(lgKl(m_material).y()[1]); });
		m_window.resize(900, 560);
		m_window.show();
		QApplication::setActiveWindow(&m_window);
		m_table = m_widget->findChild<QTableWidget *>("tableWidgetValues1");
		ASSERT_NE(m_table, nullptr);
	}
	void TearDown() override {
		QToolTip::hideText();
		KorvinaTest::DesktopLocaleTest::TearDown();
		Panelo::LanguageHandler::setNumberConvention();
	}

	/*! Opens the editor of the cell of the second y value and types the text over its own. */
	Panelo::ValidatingLineEdit * typeIntoCell(const QString & text) {
		return KorvinaTest::typeIntoCell(m_table, 1, 1, text);
	}
	/*! The open cell editor; nullptr when none is open. */
	Panelo::ValidatingLineEdit * editor() const { return KorvinaTest::openCellEditor(m_table); }

	PORA::Material		m_material = MaterialFunctionFixtures::hygricMaterial();
	QMainWindow			m_window;
	W *					m_widget = nullptr;
	QTableWidget *		m_table = nullptr;
	std::vector<double>	m_saved;
};

/*! The window with the tool tip over it, written to the screenshot directory. */
void saveScreenshot(QWidget * window, const QString & name) {
	KorvinaTest::saveWindowWithTip(window, QString(KORVINA_SCREENSHOT_DIR), name);
}

} // namespace


// A text the cell does not take, left by Enter or Tab, keeps the editor open with the text and the
// reason (naming the decimal point for a decimal comma); the cell and the material keep -14, and
// a Save meanwhile is held back. Escape then leaves the cell as it was.
TEST_P(CellRefusal, ARefusedTextKeepsTheEditorWithItsReason) {
	const char * refused[] = { "-13,5", "1e", "-1e40", "abc" };
	for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Tab }) {
		for (const char * text : refused) {
			SCOPED_TRACE(std::string(text) + (key == Qt::Key_Tab ? ", Tab" : ", Return"));
			Panelo::ValidatingLineEdit * edit = typeIntoCell(text);
			ASSERT_NE(edit, nullptr);
			QTest::keyClick(edit, key);
			settle();
			ASSERT_EQ(editor(), edit) << "the editor was closed";
			EXPECT_EQ(edit->text(), text);
			EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains(QString("\"%1\"").arg(text)))
				<< QToolTip::text().toStdString();
			if (QString(text) == "-13,5") {
				EXPECT_TRUE(QToolTip::text().contains("-13.5")) << QToolTip::text().toStdString();
			}
			QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
			settle();
			EXPECT_TRUE(m_saved.empty()) << "Save ran and wrote " << m_saved.front();
			QTest::keyClick(edit, Qt::Key_Escape);
			settle();
			EXPECT_EQ(editor(), nullptr);
			EXPECT_EQ(m_table->item(1, 1)->text(), "-14");
			EXPECT_EQ(lgKl(m_material).y()[1], -14);
			QToolTip::hideText();
		}
	}
	// the editor's own hint names the decimal point
	Panelo::ValidatingLineEdit * edit = typeIntoCell("x");
	ASSERT_NE(edit, nullptr);
	EXPECT_TRUE(edit->toolTip().contains("decimal point")) << edit->toolTip().toStdString();
	EXPECT_FALSE(edit->toolTip().contains("operating system")) << edit->toolTip().toStdString();
}


// A number the cell takes reaches the cell and the material by Enter and Tab alike, and a Save
// while the editor is still open writes the number shown.
TEST_P(CellRefusal, ATakenTextReachesTheCellAndTheMaterial) {
	for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Tab }) {
		SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Return");
		Panelo::ValidatingLineEdit * edit = typeIntoCell("-13.5");
		ASSERT_NE(edit, nullptr);
		QTest::keyClick(edit, key);
		settle();
		EXPECT_EQ(m_table->item(1, 1)->text(), "-13.5");
		EXPECT_EQ(lgKl(m_material).y()[1], -13.5);
		if (QWidget * open = editor())
			QTest::keyClick(open, Qt::Key_Escape);
	}
	Panelo::ValidatingLineEdit * edit = typeIntoCell("-12.25");
	ASSERT_NE(edit, nullptr);
	QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
	settle();
	ASSERT_EQ(m_saved.size(), 1u);
	EXPECT_EQ(m_saved.front(), -12.25);
}


// Leaving a refused text (the focus taken elsewhere) keeps the cell's number and the editor open
// with the text, and shows the reason once the focus has moved.
TEST_P(CellRefusal, LeavingARefusedTextKeepsTheEditorAndShowsTheReason) {
	Panelo::ValidatingLineEdit * edit = typeIntoCell("-13,5");
	ASSERT_NE(edit, nullptr);
	QTest::keyClick(edit, Qt::Key_Escape); // nothing kept
	edit = typeIntoCell("-13,5");
	ASSERT_NE(edit, nullptr);
	m_table->setFocus(Qt::OtherFocusReason);
	settle();
	ASSERT_EQ(editor(), edit) << "the editor was closed";
	EXPECT_EQ(edit->text(), "-13,5");
	EXPECT_EQ(m_table->item(1, 1)->text(), "-14");
	EXPECT_EQ(lgKl(m_material).y()[1], -14);
	EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("\"-13,5\"")) << QToolTip::text().toStdString();
}


// What the user sees after Enter on "-13,5": the editor with the text, the reason below it.
TEST_P(CellRefusal, TheRefusedCellAsSeen) {
	Panelo::ValidatingLineEdit * edit = typeIntoCell("-13,5");
	ASSERT_NE(edit, nullptr);
	QTest::keyClick(edit, Qt::Key_Return);
	settle();
	ASSERT_TRUE(QToolTip::isVisible());
	saveScreenshot(&m_window, QString("KorMaterialChartTable_refused_cell_%1.png").arg(QString(GetParam()).left(2)));
}

INSTANTIATE_TEST_SUITE_P(Desktops, CellRefusal, ::testing::Values("C", "de_DE.UTF-8"),
	[](const ::testing::TestParamInfo<const char *> & info) {
		return std::string(info.param) == "C" ? std::string("C") : std::string("German");
	});
