/*
 * Asks for the size of a new grid column or row and, in the same step, how to apply it: add,
 * insert or split. There is no OK button. Each of the three picture buttons stores its operation
 * and then calls accept(), which closes the dialog only if the size is valid. requestDimension()
 * prepares the texts and pictures, runs the dialog modally and hands size and operation back to
 * the caller. The object stays usable between calls, so the size entered last is offered again.
 */
#include "KorDimensionInputDialog.h"

#include <limits>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValidatingLineEditUnit.h>
#include <ZEK/Parameter.h>

#include "KorSettings.h"
#include "KorGridLimits.h"

namespace {

// The object name is needed for more than styling: connectSlotsByName() uses it to find the
// matching on_..._clicked() slot.
QToolButton * pictureButton(QWidget * parent, const char * objectName) {
	QToolButton * button = new QToolButton(parent);
	button->setObjectName(objectName);
	button->setToolButtonStyle(Qt::ToolButtonIconOnly);
	button->setIconSize(QSize(105, 165));
	return button;
}

} // namespace


KorDimensionInputDialog::KorDimensionInputDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorDimensionInputDialog");
	resize(497, 254);
	QVBoxLayout * layout = new QVBoxLayout(this);
	m_label = new QLabel(tr("Dimension d:"), this);
	m_label->setObjectName("label");
	layout->addWidget(m_label);
	m_lineEditDim = new Panelo::ValidatingLineEditUnit(this);
	m_lineEditDim->setObjectName("lineEditDim");
	layout->addWidget(m_lineEditDim);
	layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

	QGridLayout * grid = new QGridLayout;
	m_label2 = new QLabel(tr("Please select one of the add/insert operations below!"), this);
	m_label2->setObjectName("label_2");
	grid->addWidget(m_label2, 0, 0, 1, 4);
	m_toolButtonAdd = pictureButton(this, "toolButtonAdd");
	m_toolButtonInsert = pictureButton(this, "toolButtonInsert");
	m_toolButtonSplit = pictureButton(this, "toolButtonSplit");
	grid->addWidget(m_toolButtonAdd, 1, 0);
	grid->addWidget(m_toolButtonInsert, 1, 1);
	grid->addWidget(m_toolButtonSplit, 1, 2);
	grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
	m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Horizontal, this);
	m_buttonBox->setObjectName("buttonBox");
	grid->addWidget(m_buttonBox, 2, 3);
	layout->addLayout(grid);
	connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

	// Falls back to mm so that the dialog can also be built without a settings object.
	const ZEK::Unit unit = KorSettings::instance() != nullptr ? KorSettings::instance()->m_basicLengthUnit : ZEK::Unit("mm");
	m_lineEditDim->setup(unit, 0, KorGridLimits::MAX_LENGTH_NUMBER, tr("Size must be larger than 0."), false, true);
	m_lineEditDim->setFromParameter(ZEK::Parameter("Dim", 10, ZEK::Unit("cm")));
	if (KorSettings::instance() != nullptr)
		KorSettings::instance()->registerLengthUnitEdit(m_lineEditDim);

	// Must come after the buttons are created and named, because it only connects children that
	// exist at this point.
	QMetaObject::connectSlotsByName(this);
}


// Returns false on cancel and then leaves dimension and operation untouched.
bool KorDimensionInputDialog::requestDimension(int side, ZEK::Parameter & dimension, int & operation) {
	// The row is picked by side and the column by button (add, insert, split), so the row order
	// must follow the values of the side constants.
	static const char * const PICTURES[4][3] = {
		{ ":/gfx/construction/add-column-LEFT_1.png", ":/gfx/construction/add-column-LEFT_2.png",
		  ":/gfx/construction/add-column-LEFT_3.png" },
		{ ":/gfx/construction/add-column-RIGHT_1.png", ":/gfx/construction/add-column-RIGHT_2.png",
		  ":/gfx/construction/add-column-RIGHT_3.png" },
		{ ":/gfx/construction/add-row-TOP_1.png", ":/gfx/construction/add-row-TOP_2.png",
		  ":/gfx/construction/add-row-TOP_3.png" },
		{ ":/gfx/construction/add-row-BOTTOM_1.png", ":/gfx/construction/add-row-BOTTOM_2.png",
		  ":/gfx/construction/add-row-BOTTOM_3.png" }
	};
	// A side outside the range would index past the table; the dialog then still runs, with its
	// previous label and pictures.
	if (side >= ColumnLeft && side <= RowBelow) {
		m_label->setText(side <= ColumnRight ? tr("Width of new column:") : tr("Height of new row:"));
		m_toolButtonAdd->setIcon(QIcon(PICTURES[side][0]));
		m_toolButtonInsert->setIcon(QIcon(PICTURES[side][1]));
		m_toolButtonSplit->setIcon(QIcon(PICTURES[side][2]));
	}
	// Smaller than the content, as three icons of 105 pixels already need 315 in width, so the
	// layout's minimum size decides.
	resize(100, 100);
	m_lineEditDim->lineEdit()->selectAll();
	m_lineEditDim->lineEdit()->setFocus();
	// Clears an Accepted left over from an earlier run.
	setResult(QDialog::Rejected);
	if (Panelo::Dialogs::exec(*this) != QDialog::Accepted)
		return false;
	dimension = m_lineEditDim->toParameter("dim");
	operation = m_operation;
	return true;
}


void KorDimensionInputDialog::on_toolButtonAdd_clicked() {
	// Set before accept(); if the size is refused, the next button click overwrites it.
	m_operation = Add;
	accept();
}


void KorDimensionInputDialog::on_toolButtonInsert_clicked() {
	m_operation = Insert;
	accept();
}


void KorDimensionInputDialog::on_toolButtonSplit_clicked() {
	m_operation = Split;
	accept();
}


// On an invalid size the dialog stays open with the text selected for retyping, so
// requestDimension() reads the edit only after it passed this check.
void KorDimensionInputDialog::accept() {
	if (m_lineEditDim->isValid()) {
		QDialog::accept();
		return;
	}
	Panelo::Dialogs::critical(this, tr("Invalid input"), tr("Please enter a valid size!"));
	m_lineEditDim->lineEdit()->selectAll();
	m_lineEditDim->lineEdit()->setFocus();
}
