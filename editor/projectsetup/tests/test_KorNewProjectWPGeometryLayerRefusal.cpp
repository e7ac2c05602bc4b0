// A thickness text the layer table does not take, in a shown wizard: it stays in the open editor
// with its reason by every road (Enter, Tab, a click on Next or Finish, the wizard's keys), the
// wizard does not move on, and the layer keeps its thickness; a text the layer takes moves on
// with the number shown, on a C and on a German desktop.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QWizard>

#include <KorvinaTest/CellTyping.h>
#include <KorvinaTest/DesktopLocale.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>

#include "KorNewProjectWPGeometry.h"

namespace {

using KorvinaTest::settle;

KORVINA::MaterialReference material(const std::string & name) {
	KORVINA::MaterialReference ref;
	ref.m_displayName = name;
	ref.m_filename = ZEK::Path("${Material Database}/" + name + ".m6");
	return ref;
}

/*! A shown wizard of the geometry page with two layers of 0.1 m and a last page after it. */
class LayerRefusal : public KorvinaTest::DesktopLocaleTest {
protected:
	void SetUp() override {
		ASSERT_NO_FATAL_FAILURE(KorvinaTest::DesktopLocaleTest::SetUp());
		Panelo::LanguageHandler::setNumberConvention();
		m_page = new KorNewProjectWPGeometry(&m_wizard);
		m_wizard.addPage(m_page);
		m_last = new QWizardPage(&m_wizard);
		m_wizard.addPage(m_last);
		m_page->setMaterials({ material("A"), material("B") });
		m_page->setFromSeed(0, { { 0.1, "A" }, { 0.1, "B" } });
		m_wizard.resize(800, 600);
		m_wizard.show();
		QApplication::setActiveWindow(&m_wizard);
		ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_wizard));
		m_table = m_page->findChild<QTableWidget *>("tableWidgetLayers");
		ASSERT_NE(m_table, nullptr);
	}
	void TearDown() override {
		QToolTip::hideText();
		m_wizard.hide();
		KorvinaTest::DesktopLocaleTest::TearDown();
		Panelo::LanguageHandler::setNumberConvention();
	}

	/*! Opens the editor of the first layer's thickness and types the text over its own. */
	Panelo::ValidatingLineEdit * typeIntoCell(const QString & text) {
		return KorvinaTest::typeIntoCell(m_table, 0, 0, text);
	}
	/*! The open thickness editor; nullptr when none is open. */
	Panelo::ValidatingLineEdit * editor() const { return KorvinaTest::openCellEditor(m_table); }

	QWizard						m_wizard;
	KorNewProjectWPGeometry *	m_page = nullptr;
	QWizardPage *				m_last = nullptr;
	QTableWidget *				m_table = nullptr;
};

} // namespace


TEST_P(LayerRefusal, ARefusedThicknessIsHeldWithItsReasonOnEveryRoad) {
	struct Case { const char * text; const char * reason; };
	const Case cases[] = {
		{ "0.1234567", "more than 6 decimals" },
		{ "0.24e", "\"0.24e\" is no number" },
		{ "", "needs a thickness" },
		{ "24", "\"24\" is out of the layer's range" },
		{ "0,24", "decimal point" },
		// thinner than the solver's smallest cell: never taken to be shown as "0.000"
		{ "1e-13", "below the smallest cell width of 0.001 mm" },
		{ "0.0000000000009", "below the smallest cell width of 0.001 mm" },
	};
	enum Road { Return, Tab, NextClick, NextKey, FinishCall };
	const struct { Road road; const char * name; } roads[] = {
		{ Return, "Return" }, { Tab, "Tab" }, { NextClick, "a click on Next" }, { NextKey, "Alt+N" },
		{ FinishCall, "the wizard's next()" },
	};
	for (const auto & road : roads) {
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string("\"") + c.text + "\", " + road.name);
			Panelo::ValidatingLineEdit * edit = typeIntoCell(c.text);
			ASSERT_NE(edit, nullptr);
			switch (road.road) {
				case Return: QTest::keyClick(edit, Qt::Key_Return); break;
				case Tab: QTest::keyClick(edit, Qt::Key_Tab); break;
				case NextClick: QTest::mouseClick(m_wizard.button(QWizard::NextButton), Qt::LeftButton); break;
				case NextKey: QTest::keyClick(edit, Qt::Key_N, Qt::AltModifier); break;
				case FinishCall: m_wizard.next(); break;
			}
			settle();
			EXPECT_EQ(m_wizard.currentPage(), m_page) << "the wizard moved on";
			ASSERT_EQ(editor(), edit) << "the editor was closed";
			EXPECT_EQ(edit->text(), c.text);
			EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains(c.reason)) << QToolTip::text().toStdString();
			EXPECT_DOUBLE_EQ(m_page->layers()[0].m_thickness, 0.1);
			EXPECT_EQ(m_table->item(0, 0)->text(), "0.100");
			if (m_wizard.currentPage() != m_page)
				m_wizard.back();
			QTest::keyClick(edit, Qt::Key_Escape);
			settle();
			EXPECT_EQ(editor(), nullptr);
			QToolTip::hideText();
		}
	}
}


// Cancel throws a refused text away and closes the assistant at its first click; the layer keeps
// its thickness.
TEST_P(LayerRefusal, CancelClosesOverARefusedThickness) {
	for (const char * text : { "0,24", "1e-13" }) {
		SCOPED_TRACE(text);
		m_wizard.show();
		QApplication::setActiveWindow(&m_wizard);
		settle();
		// the editor left open by the last Cancel is undone
		if (editor() != nullptr)
			QTest::keyClick(editor(), Qt::Key_Escape);
		settle();
		ASSERT_EQ(editor(), nullptr);
		Panelo::ValidatingLineEdit * edit = typeIntoCell(text);
		ASSERT_NE(edit, nullptr);
		QTest::keyClick(edit, Qt::Key_Return);
		settle();
		ASSERT_EQ(editor(), edit);
		QTest::mouseClick(m_wizard.button(QWizard::CancelButton), Qt::LeftButton);
		settle();
		EXPECT_FALSE(m_wizard.isVisible()) << "Cancel was held back";
		EXPECT_EQ(m_wizard.result(), QDialog::Rejected);
		EXPECT_DOUBLE_EQ(m_page->layers()[0].m_thickness, 0.1);
	}
}


// A thickness the layer takes, with more decimals than the table shows at first, moves on as typed
// by a click on Next straight from the open editor.
TEST_P(LayerRefusal, ATakenThicknessMovesOnAsTyped) {
	Panelo::ValidatingLineEdit * edit = typeIntoCell("0.2405");
	ASSERT_NE(edit, nullptr);
	QTest::mouseClick(m_wizard.button(QWizard::NextButton), Qt::LeftButton);
	settle();
	EXPECT_EQ(m_wizard.currentPage(), m_last);
	EXPECT_DOUBLE_EQ(m_page->layers()[0].m_thickness, 0.2405);
	EXPECT_EQ(m_table->item(0, 0)->text(), "0.2405");
}


INSTANTIATE_TEST_SUITE_P(Desktops, LayerRefusal, ::testing::Values("C", "de_DE.UTF-8"),
	[](const ::testing::TestParamInfo<const char *> & info) {
		return std::string(info.param) == "C" ? std::string("C") : std::string("German");
	});
