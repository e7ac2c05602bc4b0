/*
 * Builds a form of four validated length edits from a small table and hands the entered numbers
 * back through getters. Nothing is cached: each getter parses its edit when called, so the dialog
 * object must still exist when the results are fetched. A caller tests inputValid() before relying
 * on them.
 */
#include "KorInput2DConstructionSettingsDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <Panelo/ValidatingLineEdit.h>

namespace {

// Starts from 0 so that the result is defined even if parseValue() writes nothing.
double editValue(Panelo::ValidatingLineEdit * edit) {
	double v = 0;
	edit->parseValue(v);
	return v;
}

} // namespace


KorInput2DConstructionSettingsDialog::KorInput2DConstructionSettingsDialog(double width, double height,
	double snapDistance, double mergeTolerance, QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorInput2DConstructionSettingsDialog");
	setWindowTitle(tr("Settings"));
	resize(206, 172);
	QGridLayout * grid = new QGridLayout(this);
	grid->setObjectName("gridLayout");
	// One entry per grid row. The last member points to the dialog's own edit pointer, through
	// which the loop stores the widget it creates; a null pointer left there would crash the
	// getters.
	const struct {
		const char * label; const char * container; const char * unit; QString text; double minimum;
		QString toolTip; double value; Panelo::ValidatingLineEdit ** edit;
	} rows[] = {
		{ "labelWidth", "widgetWidthEdit", "labelWidthUnit", tr("Width"), 0.1, tr("Must be > 0."), width, &m_width },
		{ "labelHeight", "widgetHeightEdit", "labelHeightUnit", tr("Height"), 0.1, tr("Must be > 0."), height, &m_height },
		{ "labelSnap", "widgetSnapEdit", "labelSnapUnit", tr("Snap distance"), 0, tr("Must be >= 0."), snapDistance, &m_snap },
		{ "labelAutoGridMergeTolerance", "widgetAutoGridMergeToleranceEdit", "labelAutoGridMergeToleranceUnit",
			tr("Auto-grid merge tolerance"), 0, tr("Must be >= 0."), mergeTolerance, &m_tolerance },
	};
	int r = 0;
	for (const auto & row : rows) {
		QLabel * label = new QLabel(row.text, this);
		label->setObjectName(row.label);
		grid->addWidget(label, r, 0);
		QWidget * container = new QWidget(this);
		container->setObjectName(row.container);
		QHBoxLayout * containerLayout = new QHBoxLayout(container);
		containerLayout->setContentsMargins(0, 0, 0, 0);
		Panelo::ValidatingLineEdit * edit = new Panelo::ValidatingLineEdit(container);
		// The upper limit is shared, the lower one comes from the table: width and height start at
		// 0.1, while snap distance and merge tolerance may be 0.
		edit->setup(row.minimum, 1e6, row.toolTip, true, true);
		edit->setMinimumWidth(180);
		edit->setValue(row.value);
		containerLayout->addWidget(edit);
		*row.edit = edit;
		grid->addWidget(container, r, 1);
		QLabel * unit = new QLabel(tr("m"), this);
		unit->setObjectName(row.unit);
		grid->addWidget(unit, r, 2);
		++r;
	}
	QDialogButtonBox * box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
	box->setObjectName("buttonBox");
	// Row 4 follows the four entries in rows 0 to 3, and the box spans label, edit and unit
	// columns. Another entry in the table needs this row number raised.
	grid->addWidget(box, 4, 0, 1, 3);
	connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}


double KorInput2DConstructionSettingsDialog::areaWidth() const {
	return editValue(m_width);
}


double KorInput2DConstructionSettingsDialog::areaHeight() const {
	return editValue(m_height);
}


double KorInput2DConstructionSettingsDialog::snapDistance() const {
	return editValue(m_snap);
}


double KorInput2DConstructionSettingsDialog::mergeTolerance() const {
	return editValue(m_tolerance);
}


// OK closes the dialog without asking this method, so the check belongs to the caller, after
// acceptance and before the getters.
bool KorInput2DConstructionSettingsDialog::inputValid() const {
	return m_width->isValid() && m_height->isValid() && m_snap->isValid() && m_tolerance->isValid();
}
