/*
 * Works the side panel on its own, with no sketch around it. One test changes the inputs through
 * their own widgets and counts the signals the panel sends on; the other hands it graphics items
 * and reads back the list rows made from them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include <PLANO/EdgeGraphicsItem.h>
#include <PLANO/MaterialAssignmentGraphicsItem.h>
#include <PLANO/MeasurementChainGraphicsItem.h>
#include <PLANO/SidePanel.h>

using namespace PLANO;

TEST(SidePanel, SignalsOfTheChainInputs) {
	SidePanel panel;
	EXPECT_EQ(panel.m_fontSize->currentText(), "10");
	EXPECT_EQ(panel.m_lineWidth->value(), 1);
	EXPECT_EQ(panel.m_unit->currentText(), "m");

	// The spies come after the default checks, so only changes made from here on are counted.
	QSignalSpy font(&panel, &SidePanel::fontSizeChanged);
	QSignalSpy unit(&panel, &SidePanel::unitChanged);
	QSignalSpy width(&panel, &SidePanel::measurementChainWidthChanged);
	QSignalSpy exported(&panel, &SidePanel::exportButtonPressed);
	QSignalSpy imported(&panel, &SidePanel::importButtonPressed);
	QSignalSpy status(&panel, &SidePanel::statusMessageChanged);

	panel.m_fontSize->setCurrentText("16");
	ASSERT_EQ(font.count(), 1);
	EXPECT_EQ(font.at(0).at(0).toInt(), 16);
	panel.m_unit->setCurrentText("cm");
	panel.m_unit->setCurrentText("m");
	ASSERT_EQ(unit.count(), 2);
	EXPECT_EQ(unit.at(1).at(0).toString(), "m");
	// Starts at 2 because the width already stands at 1: the values 2, 3, 4 and 5 give four
	// signals, the last at index 3 with the value 5.
	for (int v = 2; v <= 5; ++v)
		panel.m_lineWidth->setValue(v);
	ASSERT_EQ(width.count(), 4);
	EXPECT_EQ(width.at(3).at(0).toInt(), 5);

	// Emits the button's signal directly, so the panel need not be shown for a click.
	panel.m_exportButton->pressed();
	panel.m_importButton->pressed();
	EXPECT_EQ(exported.count(), 1);
	EXPECT_EQ(imported.count(), 1);
	EXPECT_EQ(status.count(), 0);	// the owner reports a written file
}


TEST(SidePanel, SelectedItemsAsRows) {
	SidePanel panel;
	MaterialAssignment m;
	m.m_name = "Brick";
	m.m_color = Qt::red;
	MaterialAssignmentGraphicsItem material(m);
	Edge e;
	e.m_kind = Boundary;
	EdgeGraphicsItem edge(e);
	MeasurementChainGraphicsItem chain(MeasurementChainData(1), Grid2D(), 1, true, 1, 1);
	panel.setSelectedItems(QList<QGraphicsItem *>() << &material << &edge << &chain);
	ASSERT_EQ(panel.m_selectedItems->count(), 3);
	EXPECT_TRUE(panel.m_selectedItems->item(0)->text().startsWith("### Material Assignment\nName: Brick\n"));
	EXPECT_TRUE(panel.m_selectedItems->item(1)->text().startsWith("### Edge\nObject Type: Boundary\n"));
	// A chain still takes a row, with empty text, so row numbers match positions in the list
	// handed over.
	EXPECT_EQ(panel.m_selectedItems->item(2)->text(), "");
	panel.setSelectedItems({});
	EXPECT_EQ(panel.m_selectedItems->count(), 0);
}
