/*
 * Drives the area style dialog through its own widgets and checks the style maps it hands back.
 * The fixture fills the dialog afresh for each test; the tests then select rows in the outputs
 * tree, change an editor and read outputStyles(). No event loop runs in between, so the dialog
 * must store a change before the setter or signal returns.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <Panelo/ColorButton.h>

#include <PLANO/AssignmentStyleDialog.h>

using PLANO::AreaStyle;
using PLANO::AssignmentStyleDialog;

namespace {

/*! A dialog with the outputs A, B, C (colour of A given) and a kept style of the stale name Z. */
class StyleDialogFixture : public ::testing::Test {
protected:
	// Rows 0 to 2 are A, B and C; Z, known only by its style, follows as row 3. B and C get no
	// colour of their own, so they show the fallback.
	StyleDialogFixture() {
		AreaStyle stale;
		stale.m_color = Qt::magenta;
		stale.m_alpha = 10;
		m_dialog.setOutputStyles(QStringList() << "A" << "B" << "C", { { "A", "Moisture content" } }, { { "A", "kg/m3" } },
								 { { "A", Qt::red } }, { { "Z", stale } });
		m_dialog.setFieldConditionStyles(QStringList() << "S", {}, {});
		m_dialog.setInitialConditionStyles(QStringList(), {}, {});
	}

	QTreeWidgetItem * item(int row) { return m_dialog.m_trees[AssignmentStyleDialog::Outputs]->topLevelItem(row); }

	// Items are selected one by one, so for rows 0, 1, 2 the dialog passes through the selections
	// of none, one and two rows first.
	void select(std::initializer_list<int> rows) {
		QTreeWidget * tree = m_dialog.m_trees[AssignmentStyleDialog::Outputs];
		tree->clearSelection();
		for (int r : rows)
			tree->topLevelItem(r)->setSelected(true);
	}

	// The signal carries no colour, so the button must hold the new one before the signal is sent.
	void changeColor(const QColor & c) {
		m_dialog.m_colorButton->setColor(c);
		emit m_dialog.m_colorButton->colorChanged();
	}

	AssignmentStyleDialog m_dialog;
};

} // namespace


TEST_F(StyleDialogFixture, FilledFromNamesAndStyles) {
	EXPECT_EQ(m_dialog.windowTitle(), "Area Styles");
	EXPECT_EQ(m_dialog.m_tabWidget->tabText(0), "Outputs");
	EXPECT_EQ(m_dialog.m_tabWidget->currentIndex(), 0);
	ASSERT_EQ(m_dialog.m_trees[0]->topLevelItemCount(), 4);
	EXPECT_EQ(m_dialog.m_trees[0]->columnCount(), 3);
	EXPECT_EQ(m_dialog.m_trees[1]->columnCount(), 1);
	EXPECT_EQ(item(0)->text(1), "Moisture content");
	EXPECT_EQ(item(0)->text(2), "kg/m3");
	EXPECT_EQ(m_dialog.outputStyles().at("A").m_color, QColor(Qt::red));
	EXPECT_EQ(m_dialog.outputStyles().at("B").m_color, QColor(Qt::yellow));
	EXPECT_EQ(item(0)->background(0).color(), QColor(255, 0, 0, 120));
	EXPECT_EQ(m_dialog.m_trees[0]->currentItem(), item(0));
	EXPECT_EQ(m_dialog.m_alpha->value(), 120);
	// The brush is kept as item data, not as the index: ten entries end at index 9, yet the value
	// is 12.
	EXPECT_EQ(m_dialog.m_brush->currentData().toInt(), 12);
	EXPECT_EQ(m_dialog.m_brush->count(), 10);
	// S was passed without a style and still gets an entry.
	EXPECT_EQ(m_dialog.fieldConditionStyles().size(), 1u);
	EXPECT_TRUE(m_dialog.m_colorButton->isEnabled());
}


TEST_F(StyleDialogFixture, MultiSelectionAppliesCheckedProperties) {
	select({ 0, 1, 2 });
	changeColor(Qt::blue);
	// With several rows selected, an editor's value is applied only if its check box is on, and
	// the one for colour starts off.
	EXPECT_EQ(m_dialog.outputStyles().at("A").m_color, QColor(Qt::red));
	EXPECT_EQ(m_dialog.outputStyles().at("B").m_color, QColor(Qt::yellow));
	m_dialog.m_alpha->setValue(50);	// alpha is checked by default
	EXPECT_EQ(m_dialog.outputStyles().at("C").m_alpha, 50);
	EXPECT_EQ(m_dialog.outputStyles().at("A").m_alpha, 50);

	m_dialog.m_applyColor->setChecked(true);
	changeColor(Qt::green);
	for (const char * name : { "A", "B", "C" })
		EXPECT_EQ(m_dialog.outputStyles().at(name).m_color, QColor(Qt::green)) << name;
	EXPECT_EQ(m_dialog.outputStyles().at("Z").m_color, QColor(Qt::magenta));

	// one item: every editor applies
	m_dialog.m_applyColor->setChecked(false);
	// With both boxes off, the new colour and brush can reach B only through the rule for a single
	// row.
	m_dialog.m_applyBrush->setChecked(false);
	select({ 1 });
	changeColor(Qt::black);
	m_dialog.m_brush->setCurrentIndex(0);
	m_dialog.m_visible->setChecked(false);
	const AreaStyle & b = m_dialog.outputStyles().at("B");
	EXPECT_EQ(b.m_color, QColor(Qt::black));
	EXPECT_EQ(b.m_brush, 0);
	EXPECT_FALSE(b.m_visible);
	// An italic name marks a hidden style.
	EXPECT_TRUE(item(1)->font(0).italic());
	EXPECT_EQ(item(1)->foreground(0).color(), QColor(40, 40, 40));
	EXPECT_FALSE(item(0)->font(0).italic());
}


TEST_F(StyleDialogFixture, ResetDefaultsAndDoubleClick) {
	select({ 0, 3 });
	m_dialog.m_alpha->setValue(77);
	EXPECT_EQ(m_dialog.outputStyles().at("Z").m_alpha, 77);
	m_dialog.m_trees[0]->clearSelection();
	m_dialog.m_trees[0]->setCurrentItem(nullptr);
	m_dialog.m_tabWidget->setCurrentIndex(1);
	m_dialog.m_tabWidget->setCurrentIndex(0);	// forgets the remembered selection
	// No row is selected now, and the reset still reaches A.
	m_dialog.m_resetDefaults->click();
	EXPECT_TRUE(m_dialog.outputStyles().at("A") == (AreaStyle{ QColor(Qt::red), 120, 12, true }));
	EXPECT_EQ(m_dialog.outputStyles().at("Z").m_alpha, 77);	// no default: kept

	// a double click toggles the visibility
	emit m_dialog.m_trees[0]->itemDoubleClicked(item(2), 0);
	EXPECT_FALSE(m_dialog.outputStyles().at("C").m_visible);
	emit m_dialog.m_trees[0]->itemDoubleClicked(item(2), 0);
	EXPECT_TRUE(m_dialog.outputStyles().at("C").m_visible);

	// from another tab the dialog switches to the tree's tab
	emit m_dialog.m_trees[1]->itemDoubleClicked(m_dialog.m_trees[1]->topLevelItem(0), 0);
	// Tab 0 was current before the signal.
	EXPECT_EQ(m_dialog.m_tabWidget->currentIndex(), 1);
	EXPECT_FALSE(m_dialog.fieldConditionStyles().at("S").m_visible);
}
