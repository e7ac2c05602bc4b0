/*
 * Plays a user who types sizes into the dimension dialog and presses its picture buttons, and
 * checks what requestDimension() hands back. Each test first calls answer() to install the hooks
 * for the modal run and the message boxes, then makes the request, which runs the prepared steps.
 * The hooks record the label, the first text and the boxes in the fixture for checking afterwards.
 * One dialog serves all requests of a test, so its last value carries over.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValidatingLineEditUnit.h>
#include <ZEK/Parameter.h>

#include "ConstructionTestFixtures.h"
#include "KorDimensionInputDialog.h"
#include "KorSettings.h"

using namespace ConstructionTest;

namespace {

class KorDimensionInputDialogTest : public ConstructionFixture {
protected:
	Panelo::ValidatingLineEditUnit * edit() { return m_dialog.findChild<Panelo::ValidatingLineEditUnit *>("lineEditDim"); }
	void press(const char * button) { m_dialog.findChild<QToolButton *>(button)->click(); }
	QString label() { return m_dialog.findChild<QLabel *>("label")->text(); }

	/*! Answers the dialog: enters each text and presses the button; Cancel at the end unless the
		dialog was accepted. Records the boxes shown. */
	void answer(const std::vector<std::pair<QString, const char *> > & steps) {
		// Replaces the message box, which would otherwise wait for a click, by an entry of the
		// form title|text.
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
		};
		// The steps are captured by copy, because the hook runs later, when the argument of
		// answer() may be gone.
		Panelo::Dialogs::hooks().exec = [this, steps](QDialog & d) {
			// Label and text are taken before the first step, as they show how requestDimension()
			// prepared the dialog for the given side.
			m_shownLabel = label();
			m_firstText = edit()->lineEdit()->text();
			for (const auto & step : steps) {
				edit()->lineEdit()->setText(step.first);
				press(step.second);
				// An accepting button ends the run; after a refused size the dialog is still open
				// and the next step follows.
				if (d.result() == QDialog::Accepted)
					return d.result();
			}
			m_dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
			return d.result();
		};
	}

	KorDimensionInputDialog	m_dialog;
	QStringList				m_boxes;
	QString					m_shownLabel;
	QString					m_firstText;
};

} // namespace


TEST_F(KorDimensionInputDialogTest, InvalidSizesKeepTheDialogOpenAndCancelReturnsFalse) {
	EXPECT_EQ(edit()->lineEdit()->text(), QString("100"));
	EXPECT_EQ(edit()->currentUnit().name(), std::string("mm"));

	// Zero, a negative number and text that is no number are each refused, and each by a different
	// button, so the three buttons share the check.
	answer({ { "0", "toolButtonAdd" }, { "-1", "toolButtonInsert" }, { "abc", "toolButtonSplit" } });
	ZEK::Parameter dimension("before", 1, ZEK::Unit("m"));
	// An arbitrary start value: after a cancel both output arguments must still hold what the
	// caller put in.
	int operation = 7;
	EXPECT_FALSE(m_dialog.requestDimension(KorDimensionInputDialog::RowAbove, dimension, operation));
	EXPECT_EQ(m_shownLabel, QString("Height of new row:"));
	EXPECT_EQ(m_firstText, QString("100"));
	const QString box("Invalid input|Please enter a valid size!");
	EXPECT_EQ(m_boxes, QStringList({ box, box, box }));
	EXPECT_EQ(dimension.name, std::string("before"));
	EXPECT_EQ(operation, 7);
}


TEST_F(KorDimensionInputDialogTest, PictureButtonsChooseTheOperation) {
	struct Case { int side; const char * button; QString text; int operation; const char * label; };
	const Case cases[] = {
		{ KorDimensionInputDialog::RowBelow, "toolButtonAdd", "250", KorDimensionInputDialog::Add, "Height of new row:" },
		{ KorDimensionInputDialog::ColumnLeft, "toolButtonInsert", "600", KorDimensionInputDialog::Insert, "Width of new column:" },
		{ KorDimensionInputDialog::ColumnRight, "toolButtonSplit", "12.5", KorDimensionInputDialog::Split, "Width of new column:" },
	};
	for (const Case & c : cases) {
		// The invalid 0 comes first, so each case also shows that a refused size does not spoil
		// the valid one after it.
		answer({ { "0", "toolButtonAdd" }, { c.text, c.button } });
		ZEK::Parameter dimension;
		int operation = -1;
		ASSERT_TRUE(m_dialog.requestDimension(c.side, dimension, operation)) << c.button;
		EXPECT_EQ(m_shownLabel, QString(c.label));
		EXPECT_EQ(operation, c.operation);
		EXPECT_EQ(dimension.name, std::string("dim"));
		EXPECT_EQ(dimension.IO_unit.name(), std::string("mm"));
		// The value is returned in metres and IO_unit keeps the unit of the edit: 250 typed in mm
		// gives 0.25.
		EXPECT_DOUBLE_EQ(dimension.value, c.text.toDouble() / 1000);
	}
	// One box for each of the three cases, as the list is not cleared between them.
	EXPECT_EQ(m_boxes.size(), 3);
	EXPECT_FALSE(m_dialog.findChild<QToolButton *>("toolButtonAdd")->icon().isNull());

	// the edit keeps the last value and follows the basic length unit
	m_settings->setBasicLengthUnit(ZEK::Unit("cm"));
	// 12.5 mm from the last case, shown in the new unit.
	EXPECT_EQ(edit()->lineEdit()->text(), QString("1.25"));
	answer({ { "4", "toolButtonAdd" } });
	ZEK::Parameter dimension;
	int operation = -1;
	ASSERT_TRUE(m_dialog.requestDimension(KorDimensionInputDialog::RowAbove, dimension, operation));
	EXPECT_EQ(dimension.IO_unit.name(), std::string("cm"));
	EXPECT_DOUBLE_EQ(dimension.value, 0.04);
}
