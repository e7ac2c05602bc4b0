#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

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
#include "KorMaterialEditWidget.h"
#include "KorSettings.h"
#include "MaterialEditFixtures.h"
#include <KorvinaTest/CellTyping.h>
#include <KorvinaTest/DesktopLocale.h>
#include <KorvinaTest/TipScreenshot.h>

using namespace MaterialEditFixtures;

namespace {

using KorvinaTest::settle;

const QString RHO = QString(QChar(0x03C1)) + " - ";

/*! The material editor on a material of density 1600 in a main window with a Save shortcut that
	records the density, on a C or a German desktop with the program's number convention. */
class BasicPropertiesRefusal : public KorvinaTest::DesktopLocaleTest {
protected:
	void SetUp() override {
		ASSERT_NO_FATAL_FAILURE(KorvinaTest::DesktopLocaleTest::SetUp());
		Panelo::LanguageHandler::setNumberConvention();
		m_settings = makeSettings(QString(), QString());
		m_widget = new KorMaterialEditWidget(nullptr);
		m_widget->setLanguage("en", m_settings.get());
		m_widget->setMaterial(thermalMaterial());
		m_window.setCentralWidget(m_widget);
		QAction * save = new QAction("Save", &m_window);
		save->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_S));
		m_window.addAction(save);
		QObject::connect(save, &QAction::triggered, [this]() { m_saved.push_back(density()); });
		m_window.resize(1000, 700);
		m_window.show();
		QApplication::setActiveWindow(&m_window);
		m_table = m_widget->findChild<QTableWidget *>("tableWidgetBasicProperties");
		ASSERT_NE(m_table, nullptr);
		m_row = rowOf(m_table, RHO);
		ASSERT_GE(m_row, 0);
	}
	void TearDown() override {
		QToolTip::hideText();
		m_window.takeCentralWidget();
		delete m_widget;
		KorvinaTest::DesktopLocaleTest::TearDown();
		Panelo::LanguageHandler::setNumberConvention();
	}

	double density() const { return m_widget->parameterValue(0, PORA::Material::MP_RHO); }

	/*! Opens the editor of the density's value cell and types the text over its own. */
	Panelo::ValidatingLineEdit * typeIntoCell(const QString & text) {
		return KorvinaTest::typeIntoCell(m_table, m_row, 1, text);
	}
	/*! The open cell editor; nullptr when none is open. */
	Panelo::ValidatingLineEdit * editor() const { return KorvinaTest::openCellEditor(m_table); }

	std::unique_ptr<KorSettings>	m_settings;
	QMainWindow						m_window;
	KorMaterialEditWidget *			m_widget = nullptr;
	QTableWidget *					m_table = nullptr;
	int								m_row = -1;
	std::vector<double>				m_saved;
};

/*! The window with the tool tip over it, written to the screenshot directory. */
void saveScreenshot(QWidget * window, const QString & name) {
	KorvinaTest::saveWindowWithTip(window, QString(KORVINA_SCREENSHOT_DIR), name);
}

} // namespace


// A text the density's cell does not take, left by Enter or Tab, keeps the editor open with the
// text and the reason (the decimal point named for a decimal comma); the density stays 1600 and a
// Save meanwhile is held back. Escape then leaves the cell as it was.
TEST_P(BasicPropertiesRefusal, ARefusedTextKeepsTheEditorWithItsReason) {
	struct Case { const char * text; const char * reason; };
	const Case cases[] = {
		{ "1800,5", "1800.5" },		// a decimal comma: the decimal point named
		{ "9e", "\"9e\"" },			// no number
		{ "0", "\"0\"" },			// out of range
		{ "1e40", "\"1e40\"" },
		{ "", "cannot be cleared" }	// the density is no parameter that may be cleared
	};
	for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Tab }) {
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string("\"") + c.text + (key == Qt::Key_Tab ? "\", Tab" : "\", Return"));
			Panelo::ValidatingLineEdit * edit = typeIntoCell(c.text);
			ASSERT_NE(edit, nullptr);
			QTest::keyClick(edit, key);
			settle();
			ASSERT_EQ(editor(), edit) << "the editor was closed";
			EXPECT_EQ(edit->text(), c.text);
			EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains(c.reason)) << QToolTip::text().toStdString();
			EXPECT_TRUE(QToolTip::text().contains("decimal point")) << QToolTip::text().toStdString();
			if (!QString(c.text).isEmpty()) {
				QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
				settle();
				EXPECT_TRUE(m_saved.empty()) << "Save ran and wrote " << m_saved.front();
			}
			QTest::keyClick(edit, Qt::Key_Escape);
			settle();
			EXPECT_EQ(editor(), nullptr);
			EXPECT_EQ(m_table->item(m_row, 1)->text(), "1600");
			EXPECT_DOUBLE_EQ(density(), 1600);
			QToolTip::hideText();
		}
	}
}


// A number the cell takes reaches the material by Enter; leaving a refused text (the focus taken
// elsewhere) keeps the density and the editor open with the text, and shows the reason below it.
TEST_P(BasicPropertiesRefusal, ATakenTextIsStoredAndALeftRefusalKeepsTheEditor) {
	Panelo::ValidatingLineEdit * edit = typeIntoCell("1800.5");
	ASSERT_NE(edit, nullptr);
	QTest::keyClick(edit, Qt::Key_Return);
	settle();
	EXPECT_EQ(editor(), nullptr);
	EXPECT_DOUBLE_EQ(density(), 1800.5);

	edit = typeIntoCell("17,5");
	ASSERT_NE(edit, nullptr);
	m_table->setFocus(Qt::OtherFocusReason);
	settle();
	ASSERT_EQ(editor(), edit) << "the editor was closed";
	EXPECT_EQ(edit->text(), "17,5");
	EXPECT_DOUBLE_EQ(density(), 1800.5);
	EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("\"17,5\"")) << QToolTip::text().toStdString();
}


// A number of the usual length typed into the density's cell is seen whole while it is typed: the
// value column is not only as wide as the "1600" it showed.
TEST_P(BasicPropertiesRefusal, ATypedNumberFitsTheValueCell) {
	for (const char * typed : { "1800,5", "1800.55", "1.23456e-05" }) {
		SCOPED_TRACE(typed);
		Panelo::ValidatingLineEdit * edit = typeIntoCell(typed);
		ASSERT_NE(edit, nullptr);
		settle();
		const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
		EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room) << "the text is cut in the editor";
		QTest::keyClick(edit, Qt::Key_Escape);
		settle();
		QToolTip::hideText();
	}
}


// What the user sees after Enter on "1800,5": the editor with the text, the reason below it.
TEST_P(BasicPropertiesRefusal, TheRefusedCellAsSeen) {
	Panelo::ValidatingLineEdit * edit = typeIntoCell("1800,5");
	ASSERT_NE(edit, nullptr);
	QTest::keyClick(edit, Qt::Key_Return);
	settle();
	ASSERT_TRUE(QToolTip::isVisible());
	saveScreenshot(&m_window, QString("KorMaterialBasicProperties_refused_cell_%1.png").arg(QString(GetParam()).left(2)));
}

INSTANTIATE_TEST_SUITE_P(Desktops, BasicPropertiesRefusal, ::testing::Values("C", "de_DE.UTF-8"),
	[](const ::testing::TestParamInfo<const char *> & info) {
		return std::string(info.param) == "C" ? std::string("C") : std::string("German");
	});
