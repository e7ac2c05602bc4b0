/*
 * Drives the guides, rectangle table and settings dialogs of the 2D input through their real
 * widgets, looked up by object name, and checks what reaches the main dialog. Modal boxes are
 * answered by a callback that has to be installed before the slot that opens the box; it edits the
 * fields and returns the dialog's result code. Expectations inside a callback thus see the state
 * while the box is still open, those after the slot see what remains once it has closed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QUndoStack>

#include <Panelo/Dialogs.h>

#include "Input2DTestFixtures.h"
#include "KorInput2DConstructionDialog.h"
#include "KorInput2DConstructionGuidesDialog.h"
#include "KorInput2DConstructionMaterialsDialog.h"
#include "KorInput2DConstructionSettingsDialog.h"

namespace {

typedef KorInput2DConstructionDialog Dialog;

// Reports a missing widget by name but still returns null, because ASSERT_NE cannot be used in a
// function that returns a value. A caller that dereferences the result crashes after the report.
template <typename T>
T * child(QObject & parent, const char * name) {
	T * w = parent.findChild<T*>(name);
	EXPECT_NE(w, nullptr) << name;
	return w;
}

void click(QObject & parent, const char * button) {
	child<QPushButton>(parent, button)->click();
}

class KorInput2DSubDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_dialog.reset(new Dialog(nullptr));
		m_dialog->show();
	}
	// Declared before the dialog, so it is constructed first and destroyed last.
	Input2DTest::EditorObjects	m_editor;
	std::unique_ptr<Dialog>		m_dialog;
};

} // namespace


TEST_F(KorInput2DSubDialogTest, GuidesAreRemovedOnOneTabAndMovedWithTheirSelection) {
	KorInput2DConstructionGuidesDialog guides(m_dialog.get());
	guides.setGuides({1, 2, 3}, {4, 5}, 5, 5, 0, 0);
	QListWidget * horizontal = child<QListWidget>(guides, "listHorizontal");
	ASSERT_EQ(horizontal->count(), 3);
	EXPECT_EQ(horizontal->item(0)->text(), "1.000 m");
	// Rows 0 and 2 are not adjacent: taking out the first shifts the other, so only a removal that
	// copes with this leaves exactly the guide at 2.
	horizontal->item(0)->setSelected(true);
	horizontal->item(2)->setSelected(true);
	click(guides, "pushButtonRemoveSelected");
	EXPECT_EQ(guides.horizontalGuides(), std::vector<double>({2}));
	EXPECT_EQ(guides.verticalGuides(), std::vector<double>({4, 5}));
	EXPECT_EQ(guides.selectedOrientation(), 0);

	// "Move Selected" needs a valid number; the moved guide stays selected after sorting
	child<QTabWidget>(guides, "tabWidget")->setCurrentIndex(1);
	QListWidget * vertical = child<QListWidget>(guides, "listVertical");
	vertical->setCurrentRow(0);
	QLineEdit * position = guides.findChild<QWidget*>("widgetPositionEdit")->findChild<QLineEdit*>();
	// Selecting a row copies its position into the edit field, as a plain number without the
	// list's unit.
	EXPECT_EQ(position->text(), "4");
	position->setText("abc");
	click(guides, "pushButtonMoveSelected");
	EXPECT_EQ(guides.verticalGuides(), std::vector<double>({4, 5}));
	// Moving 4 to 6 gives 6 and 5, sorted to 5 and 6, so the moved guide ends up in row 1 and the
	// selection has to follow it there.
	position->setText("6");
	click(guides, "pushButtonMoveSelected");
	EXPECT_EQ(guides.verticalGuides(), std::vector<double>({5, 6}));
	EXPECT_EQ(guides.selectedOrientation(), 2);
	EXPECT_DOUBLE_EQ(guides.selectedPosition(), 6);
	EXPECT_EQ(vertical->currentRow(), 1);
}


TEST_F(KorInput2DSubDialogTest, ClosingTheGuidesDialogKeepsItsChanges) {
	Input2DTest::answerDialogs([](QDialog & box) {
		static_cast<QInputDialog&>(box).setDoubleValue(1.5);
		return int(QDialog::Accepted);
	});
	m_dialog->onAddVerticalGuide();
	// Takes over from the first callback, whose cast to QInputDialog would be wrong for the guides
	// dialog.
	Input2DTest::answerDialogs([](QDialog & box) {
		EXPECT_EQ(box.windowTitle(), "Helper Lines");
		EXPECT_EQ(box.findChild<QListWidget*>("listVertical")->currentRow(), 0) << "the guide is preselected";
		box.findChild<QWidget*>("widgetPositionEdit")->findChild<QLineEdit*>()->setText("3");
		box.findChild<QPushButton*>("pushButtonMoveSelected")->click();
		// Even with a rejected result the move from 1.5 to 3 is kept, and the guide stays selected
		// in the main dialog.
		return int(QDialog::Rejected);
	});
	m_dialog->showGuidesDialog(2, 1.5);
	EXPECT_EQ(m_dialog->verticalGuides(), std::vector<double>({3}));
	EXPECT_EQ(m_dialog->selectedGuideOrientation(), 2);
	EXPECT_TRUE(m_dialog->findChild<QAction*>("actionAddOffsetGuide")->isEnabled());
}


TEST_F(KorInput2DSubDialogTest, TheRectangleTableChangesOnlySizesAndTheCanvasFollows) {
	Input2DTest::CanvasDriver canvas(*m_dialog);
	canvas.addRectangle("A", 0, 0, 1, 1);
	canvas.addRectangle("B", 2, 0, 1, 1);
	canvas.addRectangle("C", 4, 0, 1, 1);
	// Collects the height of rectangle 1 and later the number of rectangles, both read from the
	// main dialog while the table is still open, which proves that edits are applied at once.
	std::vector<double> widthsDuringRun;
	Input2DTest::answerDialogs([&](QDialog & box) {
		QTableWidget * table = box.findChild<QTableWidget*>("tableWidget");
		EXPECT_EQ(table->item(1, 1)->text(), "1.000");
		QStringList refusals;
		// The replacement hook captures a list local to this callback, so the previous hook is put
		// back before that list goes out of scope.
		const auto previousCritical = Panelo::Dialogs::hooks().critical;
		Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString &, const QString & text) { refusals << text; };
		table->item(1, 1)->setText("0");				// refused with its reason, restored
		Panelo::Dialogs::hooks().critical = previousCritical;
		EXPECT_EQ(table->item(1, 1)->text(), "1.000");
		EXPECT_EQ(refusals.size(), 1);
		EXPECT_TRUE(refusals.value(0).startsWith("'0' is not a valid width.")) << refusals.value(0).toStdString();
		table->item(1, 3)->setText("7");				// the X column is not applied
		table->item(1, 2)->setText("0.25");
		widthsDuringRun.push_back(m_dialog->rectangles()[1].height);
		// Removes C, the last of three rows; the selection falls back to row 1 instead of pointing
		// past the end.
		table->selectRow(2);
		box.findChild<QPushButton*>("pushButtonRemoveSelected")->click();
		EXPECT_EQ(table->currentRow(), 1) << "the new last row";
		widthsDuringRun.push_back(static_cast<double>(m_dialog->rectangles().size()));
		return int(QDialog::Rejected);
	});
	m_dialog->onMaterialRectanglesTriggered();
	EXPECT_EQ(widthsDuringRun, std::vector<double>({0.25, 2}));
	ASSERT_EQ(m_dialog->rectangles().size(), 2u);
	// B still has x 2 and width 1: neither the 7 typed into the X column nor the refused 0 got
	// through.
	EXPECT_DOUBLE_EQ(m_dialog->rectangles()[1].x, 2);
	EXPECT_DOUBLE_EQ(m_dialog->rectangles()[1].width, 1);
	EXPECT_EQ(m_dialog->undoStack()->text(m_dialog->undoStack()->count() - 1), "Modify rectangles");
	// A single undo step brings the removed rectangle back.
	m_dialog->undoStack()->undo();
	EXPECT_EQ(m_dialog->rectangles().size(), 3u);
}


TEST_F(KorInput2DSubDialogTest, RemovingTheOnlyRowEmptiesTheCanvas) {
	Input2DTest::CanvasDriver canvas(*m_dialog);
	canvas.addRectangle("A", 0, 0, 1, 1);
	Input2DTest::answerDialogs([&](QDialog & box) {
		QTableWidget * table = box.findChild<QTableWidget*>("tableWidget");
		table->selectRow(0);
		box.findChild<QPushButton*>("pushButtonRemoveSelected")->click();
		EXPECT_EQ(table->rowCount(), 0);
		return int(QDialog::Rejected);
	});
	m_dialog->onMaterialRectanglesTriggered();
	EXPECT_TRUE(m_dialog->rectangles().empty());
	// With no rectangle left the selection index becomes -1.
	EXPECT_EQ(m_dialog->selectedRectangleIndex(), -1);
}


TEST_F(KorInput2DSubDialogTest, SettingsAreCheckedAndOnlyASizeChangeRefitsTheView) {
	{
		KorInput2DConstructionSettingsDialog settings(0.05, 5, 0, 1e-4, nullptr);
		EXPECT_FALSE(settings.inputValid()) << "width below 0.1 m";
	}
	{
		KorInput2DConstructionSettingsDialog settings(0.1, 5, 0, 0, nullptr);
		EXPECT_TRUE(settings.inputValid()) << "snap 0 and tolerance 0 are valid";
	}
	// The cases run in order on one dialog: width 5 leaves the canvas size as it is, width 2 then
	// changes it. The snap distance is 0 in both, so only the width can cause a refit.
	const struct { const char * width; const char * snap; bool refit; } cases[] = {
		{ "5", "0", false },
		{ "2", "0", true },
	};
	for (const auto & c : cases) {
		// Zooming first moves the scale away from the fitted one, so that a refit shows up as a
		// different scale.
		m_dialog->onZoomIn();
		const double zoomed = m_dialog->scale();
		Input2DTest::answerDialogs([&](QDialog & box) {
			EXPECT_EQ(box.windowTitle(), "Settings");
			box.findChild<QWidget*>("widgetWidthEdit")->findChild<QLineEdit*>()->setText(c.width);
			box.findChild<QWidget*>("widgetSnapEdit")->findChild<QLineEdit*>()->setText(c.snap);
			return int(QDialog::Accepted);
		});
		m_dialog->onSettings();
		EXPECT_DOUBLE_EQ(m_dialog->snapDistance(), 0) << c.width;
		EXPECT_DOUBLE_EQ(m_dialog->canvasWidth(), QString(c.width).toDouble());
		if (c.refit)
			EXPECT_NE(m_dialog->scale(), zoomed) << c.width;
		else
			EXPECT_DOUBLE_EQ(m_dialog->scale(), zoomed) << c.width;
	}

	// an invalid entry changes nothing
	Input2DTest::answerDialogs([&](QDialog & box) {
		box.findChild<QWidget*>("widgetWidthEdit")->findChild<QLineEdit*>()->setText("0.05");
		// 0.3 would be a new snap distance, but it comes with a width below the minimum. Both
		// values staying at those of the last case shows that the entries are applied together or
		// not at all.
		box.findChild<QWidget*>("widgetSnapEdit")->findChild<QLineEdit*>()->setText("0.3");
		return int(QDialog::Accepted);
	});
	m_dialog->onSettings();
	EXPECT_DOUBLE_EQ(m_dialog->snapDistance(), 0);
	EXPECT_DOUBLE_EQ(m_dialog->canvasWidth(), 2);
}
