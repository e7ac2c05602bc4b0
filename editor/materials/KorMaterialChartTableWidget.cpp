/*
 * Shows and edits one material function at a time, as up to two tables with charts and a few value
 * fields. setFunction() chooses the function and loads its units, headers and titles;
 * updateContent() then reads the numbers from the material into m_values and computes curves for
 * display into m_derived. Edits run the other way: they change m_values, refresh tables and
 * charts, and reach the material through applyToMaterial(), after which a signal is emitted. Both
 * arrays hold x and y of the first table, then x and y of the second, so table t starts at index 2
 * * t.
 */
#include "KorMaterialChartTableWidget.h"
#include "ui_KorMaterialChartTableWidget.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include <PORA/ChartFunction.h>
#include <PORA/KeywordList.h>
#include <PORA/Material.h>

#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/NumberLocale.h>

#include "KorGuiUtils.h"
#include "KorMaterialFunctionCatalogue.h"
#include "KorMaterialFunctionModels.h"
#include "TableItemDelegate.h"

namespace {

/*! The text of a number in the tables and on the clipboard (locale-aware, the shortest text that
	reads back as the same number, so that an edit of one cell keeps the digits of the others). */
QString numberText(double value) {
	return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

// Only marked for translation here; tr() is applied at each use, so the caption follows the
// language active at that moment.
const char * const ROWS_CAPTION = QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Rows:");

typedef GRAFO::AbstractCartesianChartModel Axes;

/*! The axis title as the chart shows it (rich text): a vertical title breaks before the unit (with
	its "in"), so that a title longer than the chart is high keeps the unit; the horizontal axes are
	long enough for their titles. */
QString shownTitle(const QString & title, int axis) {
	// On a vertical axis "Conductivity in [W/mK]" becomes "Conductivity<br>in [W/mK]": the title
	// is cut at the last " in [", and unit + 1 skips the blank that the break replaces. Without an
	// " in [" the cut is made before the last " [".
	int unit = title.lastIndexOf(" in [");
	if (unit <= 0)
		unit = title.lastIndexOf(" [");
	// The test covers both a title without a unit (-1) and one that starts with it (0), where no
	// text would be left for the first line.
	if (unit <= 0 || axis == Axes::XAxis)
		return title;
	return title.left(unit) + "<br>" + title.mid(unit + 1);
}

void setAxisTitle(GRAFO::LineSeriesContentModel & model, int axis, const QString & title) {
	model.setAxisData(shownTitle(title, axis), axis, Axes::AxisTitleText);
}

} // namespace


KorMaterialChartTableWidget::KorMaterialChartTableWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorMaterialChartTableWidget)
{
	// the signals carry the type through queued connections and signal spies too
	qRegisterMetaType<KorMaterialChartTableWidget::MaterialFunctionType>();
	// setupUi() also connects the on_<widget>_<signal>() slots by their names, so a slot that is
	// renamed here loses its connection without a build error.
	m_ui->setupUi(this);
	QSizePolicy policy = sizePolicy();
	// setFunction() hides the whole widget for NoModel; retaining its size keeps the surrounding
	// layout from jumping when that happens.
	policy.setRetainSizeWhenHidden(true);
	setSizePolicy(policy);
	m_ui->splitterTableChart->setStretchFactor(1, 1);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidgetValues1, false);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidgetValues2, false);

	for (GRAFO::LineSeriesContentModel * model : { &m_chartModel1, &m_chartModel2 }) {
		model->setChartData(QString(), GRAFO::AbstractChartModel::TitleText);
		// The font is read back from the model so that its family stays the default one and only
		// size and weight are changed.
		QFont labelFont = model->axisData(GRAFO::AbstractCartesianChartModel::XAxis,
			GRAFO::AbstractCartesianChartModel::AxisLabelFont).value<QFont>();
		labelFont.setPointSize(8);
		QFont titleFont = labelFont;
		titleFont.setWeight(75);
		model->setChartData(titleFont, GRAFO::AbstractChartModel::TitleFont);
		// one nameless series needs no legend
		model->setChartData(false, GRAFO::AbstractChartModel::LegendVisible);
		// small charts: axis titles as large as the labels, so that they keep their units
		for (int axis : { GRAFO::AbstractCartesianChartModel::XAxis, GRAFO::AbstractCartesianChartModel::YAxis }) {
			model->setAxisData(labelFont, axis, GRAFO::AbstractCartesianChartModel::AxisLabelFont);
			model->setAxisData(labelFont, axis, GRAFO::AbstractCartesianChartModel::AxisTitleFont);
		}
	}
	m_ui->widgetChart1->setModel(&m_chartModel1);
	m_ui->widgetChart2->setModel(&m_chartModel2);
	m_ui->widgetChart1->setAutoFillBackground(false);
	m_ui->widgetChart2->setAutoFillBackground(false);

	m_ui->tableWidgetValues1->setItemDelegate(new TableItemDelegate(this, 0, m_ui->tableWidgetValues1));
	m_ui->tableWidgetValues2->setItemDelegate(new TableItemDelegate(this, 1, m_ui->tableWidgetValues2));

	m_ui->widgetTable2->setVisible(false);
	m_ui->widgetChart2->setVisible(false);
	// Each of these buttons needs rows, and inserting or removing also needs one selected cell.
	// They stay disabled until selectionChanged(), setTable1Editable() or updateTables() finds the
	// condition met.
	for (QToolButton * b : { m_ui->toolButtonInsertRow1, m_ui->toolButtonInsertRow2, m_ui->toolButtonRemoveRow1,
			m_ui->toolButtonRemoveRow2, m_ui->toolButtonCopyToClipboard1, m_ui->toolButtonCopyToClipboard2,
			m_ui->toolButtonCopyFromClipboard1, m_ui->toolButtonCopyFromClipboard2 })
	{
		b->setEnabled(false);
	}
	m_ui->labelFunctionType->clear();
}


KorMaterialChartTableWidget::~KorMaterialChartTableWidget() {
	// the charts must not outlive the models they show
	m_ui->widgetChart1->setModel(nullptr);
	m_ui->widgetChart2->setModel(nullptr);
	delete m_ui;
}


QString KorMaterialChartTableWidget::functionTypeText(int type) {
	return KorMaterialFunctionCatalogue::functionTypeText(type);
}


// Switches to another material or function type. The material pointer is kept and not owned: later
// edits write through it, so the material must stay alive as long as it is set here. InvalidType
// returns false before any content is read; NoModel hides the widget but still counts as success.
bool KorMaterialChartTableWidget::setFunction(PORA::Material * material, MaterialFunctionType type) {
	setVisible(true);
	m_material = material;
	m_functionType = type;
	for (ZEK::UnitVector & v : m_values)
		v.clear();
	for (QString & h : m_headers)
		h.clear();
	for (QString & h : m_axisTitles)
		h.clear();
	m_ui->labelFunctionType->setText(functionTypeText(type));

	// the series of the previous type carry its units: the new type starts on empty axes
	for (GRAFO::LineSeriesContentModel * model : { &m_chartModel1, &m_chartModel2 }) {
		model->removeAllDataSets();
		model->setAxisData(0, GRAFO::AbstractCartesianChartModel::XAxis, GRAFO::AbstractCartesianChartModel::AxisUnit);
		model->setAxisData(0, GRAFO::AbstractCartesianChartModel::YAxis, GRAFO::AbstractCartesianChartModel::AxisUnit);
	}

	for (int t = 0; t < 2; ++t) {
		KorMaterialFunctionCatalogue::TableLayout layout;
		// A type without a table at this position leaves its headers and titles empty, as they
		// were cleared above.
		if (!KorMaterialFunctionCatalogue::tableLayout(type, t, layout))
			continue;
		GRAFO::LineSeriesContentModel & model = t == 0 ? m_chartModel1 : m_chartModel2;
		setAxisTitle(model, Axes::XAxis, layout.m_xAxisTitle);
		setAxisTitle(model, Axes::YAxis, layout.m_yAxisTitle);
		m_axisTitles[2 * t] = layout.m_xAxisTitle;
		m_axisTitles[2 * t + 1] = layout.m_yAxisTitle;
		// The units have to be set before updateContent() runs: it empties only the numbers of
		// m_values, and readFunctionData() copies these units to the derived curves.
		m_values[2 * t].m_unit = ZEK::Unit(layout.m_xUnit);
		m_values[2 * t + 1].m_unit = ZEK::Unit(layout.m_yUnit);
		m_headers[2 * t] = layout.m_xHeader;
		m_headers[2 * t + 1] = layout.m_yHeader;
	}

	if (type == NoModel)
		setVisible(false);
	if (type == InvalidType)
		return false;
	updateContent();
	return true;
}


void KorMaterialChartTableWidget::setReadOnly(bool readOnly) {
	m_readOnly = readOnly;
	updateContent();
}


// Writes the tables to the given material, which need not be the one shown. ZEK exceptions raised
// while writing are reported and turned into a false result instead of being passed on. With
// clearOthers the competing functions are removed before the current one is written.
bool KorMaterialChartTableWidget::applyToMaterial(PORA::Material * material, bool clearOthers) {
	if (material == nullptr || m_functionType == InvalidType)
		return false;
	if (clearOthers)
		KorMaterialFunctionCatalogue::clearOtherFunctions(*material, m_functionType);

	bool success = true;
	try {
		ZEK::LinearSpline * target = KorMaterialFunctionCatalogue::writtenSpline(*material, m_functionType);
		ZEK::LinearSpline * inverse = KorMaterialFunctionCatalogue::writtenInverseSpline(*material, m_functionType);
		for (int t = 0; t < 2; ++t) {
			ZEK::LinearSpline * spline = t == 0 ? target : inverse;
			// A null pointer means that the function type has no spline to write for this table,
			// for instance no separate inverse.
			if (spline == nullptr)
				continue;
			// An empty table stands for a function that has been removed, so the spline is cleared
			// instead of being given empty vectors.
			if (tableX(t).m_data.empty())
				spline->clear();
			else
				spline->setValues(tableX(t).m_data, tableY(t).m_data);
		}
	}
	catch (ZEK::Exception & ex) {
		// x values that do not increase: the spline keeps the table, the material check names it
		ex.writeMessageStack();
		success = false;
	}

	// m_Tu is derived from the u(T) spline. It therefore has to be rebuilt after the loop above
	// has stored the new spline, and emptied when there are no rows, or it would still describe
	// the previous table.
	if (m_functionType == UT) {
		PORA::ThermalStorage & storage = material->m_thermalStorage;
		if (tableX(0).m_data.empty()) {
			storage.m_Tu.clear();
		}
		else {
			try {
				storage.prepareCalculation(*material);
			}
			catch (ZEK::Exception & ex) {
				ex.writeMessageStack();
				const std::string name = material->m_identification.m_name.string(
					Panelo::LanguageHandler::langId().toStdString(), true);
				// The entered table stays in the material; the user gets a warning with the
				// material's name, and the result becomes false.
				ZEK::postFormattedMessage(ZEK::MessageFormatter(
					"Error while creating T(u) function from u(T) for material '%1'.\n").arg(name),
					ZEK::MessageType::Warning, "KorMaterialChartTableWidget::applyToMaterial", -1);
				success = false;
			}
		}
	}
	return success;
}


// Rebuilds the display from the material. Everything is disabled and emptied first and then
// enabled as far as the data allow, so the early return for a missing material leaves nothing
// editable. Since m_values is read again, changes that were not yet written to the material would
// be lost here.
void KorMaterialChartTableWidget::updateContent() {
	m_ui->widgetTable2->setVisible(false);
	m_ui->widgetChart2->setVisible(false);
	m_ui->widgetChart1->setEnabled(false);
	setTable1Editable(false);
	for (QWidget * w : std::initializer_list<QWidget*>{ m_ui->pushButtonCreateModel, m_ui->pushButtonRemoveModel,
			m_ui->pushButtonComplete, m_ui->pushButtonClean, m_ui->lineEditValue1_1, m_ui->lineEditValue1_2,
			m_ui->lineEditValue1_3 })
	{
		w->setEnabled(false);
	}
	for (int i = 0; i < 4; ++i) {
		m_values[i].m_data.clear();
		m_derived[i].m_data.clear();
	}
	m_computedModel = false;

	if (m_material == nullptr || m_functionType == NoModel || m_functionType == InvalidType) {
		m_ui->widgetChart1->setModel(nullptr);
		m_ui->tableWidgetValues1->clear();
		return;
	}

	// A moisture storage that cannot be prepared is treated like one that does not exist: the
	// exception is swallowed and the type becomes NONE, so that the rest of the function can still
	// be shown.
	bool storageUsable = false;
	try {
		m_material->m_moistureStorage.prepareCalculation(*m_material, false);
		storageUsable = m_material->m_moistureStorage.m_functionType != PORA::MoistureStorage::NONE;
	}
	catch (ZEK::Exception &) {
		storageUsable = false;
	}
	const int storageType = storageUsable ? m_material->m_moistureStorage.m_functionType : PORA::MoistureStorage::NONE;
	readFunctionData(storageUsable, storageType);

	// Read-only is handled as if the model were computed, which blocks creating and removing and
	// lets updateTables() disable the table. This must come after readFunctionData(), which may
	// set the flag itself.
	if (m_readOnly)
		m_computedModel = true;
	const bool hasRows = !tableX(0).m_data.empty();
	m_ui->pushButtonCreateModel->setEnabled(!hasRows && !m_computedModel);
	m_ui->pushButtonRemoveModel->setEnabled(hasRows && !m_computedModel);
	m_ui->pushButtonClean->setEnabled(hasRows && !m_readOnly);
	m_ui->pushButtonComplete->setEnabled(m_functionType == ThetalPc && !m_readOnly &&
		(tableX(0).m_data.empty() || tableX(1).m_data.empty()));
	if (hasRows) {
		m_ui->widgetChart1->setEnabled(true);
		setTable1Editable(!m_readOnly);
	}
	updateCharts();
	updateTables();
}


// Loads the tables, then the derived curves, then the value fields. The order matters, because
// both later steps depend on which tables have rows. The caller passes NONE as storageType
// whenever storageUsable is false.
void KorMaterialChartTableWidget::readFunctionData(bool storageUsable, int storageType) {
	const PORA::Material & m = *m_material;
	const MaterialFunctionType type = m_functionType;
	const double thetaPor = m.m_paraStorage[PORA::Material::MP_THETA_POR].value;
	const double thetaEff = m.m_paraStorage[PORA::Material::MP_THETA_EFF].value;

	// the table data
	if (KorMaterialFunctionCatalogue::isComputed(type) || type == MwuTInternal) {
		// MwuTInternal is calculated here like the computed types, but m_computedModel follows
		// isComputed() alone.
		KorMaterialFunctionModels::computeTable(m, type, m_values[X1], m_values[Y1]);
		m_computedModel = KorMaterialFunctionCatalogue::isComputed(type);
	}
	else if (const ZEK::LinearSpline * spline = KorMaterialFunctionCatalogue::readSpline(m, type)) {
		m_values[X1].m_data = spline->x();
		m_values[Y1].m_data = spline->y();
	}
	if (type == ThetalPc) {
		// ThetalPc is the type with two tables; the second one is stored as a spline of its own
		// and not calculated from the first, so either can be empty while the other has rows.
		const ZEK::LinearSpline & inverse = m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de];
		m_values[X2].m_data = inverse.x();
		m_values[Y2].m_data = inverse.y();
	}
	for (int i = 0; i < 4; ++i)
		m_derived[i].m_unit = m_values[i].m_unit;
	// The two flags tell which tables are empty. updateCharts() falls back to a derived curve
	// exactly for those tables.
	KorMaterialFunctionModels::derivedCurves(m, type, storageType, tableX(0).m_data.empty(), tableX(1).m_data.empty(),
		m_derived[X1], m_derived[Y1], m_derived[X2], m_derived[Y2]);

	// the value fields
	Panelo::ValidatingLineEdit * const fields[2][3] = {
		{ m_ui->lineEditValue1_1, m_ui->lineEditValue1_2, m_ui->lineEditValue1_3 },
		{ m_ui->lineEditValue2_1, m_ui->lineEditValue2_2, m_ui->lineEditValue2_3 } };
	QLabel * const labels[2][3] = {
		{ m_ui->labelValue1_1, m_ui->labelValue1_2, m_ui->labelValue1_3 },
		{ m_ui->labelValue2_1, m_ui->labelValue2_2, m_ui->labelValue2_3 } };
	for (int t = 0; t < 2; ++t) {
		for (int k = 0; k < 3; ++k) {
			// The first field of each row is the input and the others show results. The switch
			// below opens the second field as well where the calculation can also start from
			// relative humidity.
			fields[t][k]->setReadOnly(k > 0);
			fields[t][k]->setValue(0);
			fields[t][k]->setEnabled(false);
		}
		labels[t][0]->setText(m_headers[2 * t]);
		labels[t][1]->setText(m_headers[2 * t + 1]);
	}
	const QString rhLabel("RH\n[-]");
	const QString moistureTip = tr("Moisture content");
	const QString rhTip = tr("Relative humidity");
	Panelo::ValidatingLineEdit * const first = fields[0][0];
	int visible1 = 0;
	int visible2 = 0;
	switch (type) {
		case KgThetal:
		case KgThetalLinear:
		case KvThetalStandard:
			visible1 = 1;
			first->setup(0, thetaPor, moistureTip, true, true);
			break;
		case LambdaThetalLinear:
		case LambdaThetal:
			first->setup(0, thetaEff, moistureTip, true, true);
			// With a usable storage function the moisture content can be converted to relative
			// humidity, so the row grows to three fields: moisture, humidity, conductivity.
			// Without one the result moves up to the second field.
			if (storageUsable) {
				visible1 = 2;
				labels[0][1]->setText(rhLabel);
				labels[0][2]->setText(m_headers[1]);
				fields[0][1]->setReadOnly(false);
				fields[0][1]->setup(0, 1, rhTip, true, true);
			}
			else {
				visible1 = 1;
			}
			break;
		case LambdaT:
			visible1 = 1;
			// The input is limited to the temperatures the table covers, from its first to its
			// last x value.
			if (!tableX(0).m_data.empty())
				first->setup(tableX(0).m_data.front(), tableX(0).m_data.back(), tr("Temperature"), true, true);
			break;
		case ThetalPc:
			visible1 = 2;
			visible2 = 2;
			// Without rows there is no pressure range to offer. The field cannot be used then
			// anyway, as it is enabled further down only for a table with rows.
			if (tableX(0).m_data.empty())
				first->setup(1, 1, tr("Capillary pressure"), true, true);
			else
				first->setup(tableX(0).m_data.front(), tableX(0).m_data.back(), tr("Capillary pressure"), true, true);
			labels[0][1]->setText(rhLabel);
			labels[0][2]->setText(m_headers[1]);
			fields[0][1]->setReadOnly(false);
			fields[0][1]->setup(0, 1, rhTip, true, true);
			fields[1][0]->setReadOnly(false);
			fields[1][0]->setup(0, thetaEff, moistureTip, true, true);
			labels[1][2]->setText(rhLabel);
			break;
		case ThetalRH:
		case MewRH:
			visible1 = 1;
			first->setup(0, 1, rhTip, true, true);
			break;
		case KlThetal:
		case DlThetal:
		case KvThetal:
			visible1 = 1;
			first->setup(0, thetaEff, moistureTip, true, true);
			break;
		default:
			break;
	}
	// Visibility has to be settled before the handlers below are called, because they look at
	// whether the third field is hidden to decide where a result goes.
	setValueFieldsVisible(visible1, visible2);

	if (visible1 > 0 && !tableX(0).m_data.empty()) {
		for (int k = 0; k < 3; ++k)
			fields[0][k]->setEnabled(true);
		first->setValue(tableX(0).m_data.front());
		// Filling the field from code is no finished edit for QLineEdit, so the handler is called
		// directly to compute the results for the first table row.
		on_lineEditValue1_1_editingFinished();
	}
	if (visible2 > 0 && !tableX(1).m_data.empty()) {
		for (int k = 0; k < 3; ++k)
			fields[1][k]->setEnabled(true);
		fields[1][0]->setValue(tableX(1).m_data.front());
		on_lineEditValue2_1_editingFinished();
	}
}


// Copying to the clipboard is switched together with editing. A table that cannot be edited can
// still be exported through on_pushButtonCopyData1_clicked(), as long as its chart is visible.
void KorMaterialChartTableWidget::setTable1Editable(bool editable) {
	m_ui->tableWidgetValues1->setEnabled(editable);
	m_ui->spinBoxRowCount1->setEnabled(editable);
	m_ui->toolButtonCopyToClipboard1->setEnabled(editable);
	m_ui->toolButtonCopyFromClipboard1->setEnabled(editable);
	const QString caption = tr(ROWS_CAPTION);
	m_ui->labelRowsCaption1->setText(editable ? caption : QString("<font color=\"Gray\">%1</font>").arg(caption));
}


void KorMaterialChartTableWidget::setValueFieldsVisible(int first, int second) {
	QWidget * const widgets[2][6] = {
		{ m_ui->labelValue1_1, m_ui->lineEditValue1_1, m_ui->labelValue1_2, m_ui->lineEditValue1_2,
		  m_ui->labelValue1_3, m_ui->lineEditValue1_3 },
		{ m_ui->labelValue2_1, m_ui->lineEditValue2_1, m_ui->labelValue2_2, m_ui->lineEditValue2_2,
		  m_ui->labelValue2_3, m_ui->lineEditValue2_3 } };
	const int modes[2] = { first, second };
	for (int t = 0; t < 2; ++t) {
		// The mode is not the number of fields: 0 shows none, 1 shows two label and field pairs,
		// and other values show three. Mode 1 for a row thus shows k = 0 and 1, that is the
		// widgets at positions 0 to 3.
		const int shown = modes[t] == 0 ? 0 : (modes[t] == 1 ? 2 : 3);
		for (int k = 0; k < 3; ++k) {
			widgets[t][2 * k]->setVisible(k < shown);
			widgets[t][2 * k + 1]->setVisible(k < shown);
		}
	}
}


QTableWidget * KorMaterialChartTableWidget::table(int tableIndex) const {
	return tableIndex == 0 ? m_ui->tableWidgetValues1 : m_ui->tableWidgetValues2;
}


void KorMaterialChartTableWidget::fillTable(QTableWidget * t, int tableIndex) {
	const ZEK::UnitVector & x = tableX(tableIndex);
	const ZEK::UnitVector & y = tableY(tableIndex);
	QSpinBox * spinBox = tableIndex == 0 ? m_ui->spinBoxRowCount1 : m_ui->spinBoxRowCount2;
	// The row count comes from x, and y is read up to the same row, so both vectors must have
	// equal length. Each method that changes a table therefore changes both.
	const int rows = static_cast<int>(x.m_data.size());
	t->setColumnCount(2);
	t->setRowCount(rows);
	// An unblocked setValue() would run the valueChanged slot, and with it resizeTable(), which
	// refills the tables and writes the material again.
	spinBox->blockSignals(true);
	spinBox->setValue(rows);
	spinBox->blockSignals(false);
	for (int c = 0; c < 2; ++c) {
		QTableWidgetItem * header = new QTableWidgetItem(m_headers[2 * tableIndex + c]);
		QFont font = t->horizontalHeader()->font();
		font.setWeight(75);
		header->setFont(font);
		t->setHorizontalHeaderItem(c, header);
	}
	t->blockSignals(true);
	for (int r = 0; r < rows; ++r) {
		t->setItem(r, 0, new QTableWidgetItem(numberText(x.m_data[r])));
		t->setItem(r, 1, new QTableWidgetItem(numberText(y.m_data[r])));
	}
	t->blockSignals(false);
	t->resizeColumnsToContents();
}


void KorMaterialChartTableWidget::updateTables() {
	QTableWidget * t1 = m_ui->tableWidgetValues1;
	t1->clear();
	t1->setRowCount(0);
	const bool rows1 = !tableX(0).m_data.empty();
	setTable1Editable(rows1 && !m_readOnly);
	if (rows1) {
		fillTable(t1, 0);
		// setTable1Editable() has just enabled the table; the rows of a computed model are shown
		// but must not be edited.
		t1->setEnabled(!m_computedModel);
		// Leaves room beside the columns: widths of 60 and 80 pixels give 20 + 1.5 * 140 = 230
		// pixels.
		m_ui->widgetTable1->setMinimumWidth(20 + static_cast<int>(1.5 * (t1->columnWidth(0) + t1->columnWidth(1))));
	}

	QTableWidget * t2 = m_ui->tableWidgetValues2;
	const bool rows2 = !tableX(1).m_data.empty();
	m_ui->widgetTable2->setVisible(rows2);
	t2->clear();
	t2->setRowCount(0);
	const bool editable2 = rows2 && !m_readOnly;
	for (QWidget * w : std::initializer_list<QWidget*>{ t2, m_ui->spinBoxRowCount2, m_ui->toolButtonCopyToClipboard2,
			m_ui->toolButtonCopyFromClipboard2 })
	{
		w->setEnabled(editable2);
	}
	const QString caption = tr(ROWS_CAPTION);
	m_ui->labelRowsCaption2->setText(editable2 ? caption : QString("<font color=\"Gray\">%1</font>").arg(caption));
	if (rows2) {
		fillTable(t2, 1);
		m_ui->widgetTable2->setMinimumWidth(20 + static_cast<int>(1.5 * (t2->columnWidth(0) + t2->columnWidth(1))));
	}
}


// Attaches the model only while there is a curve to draw. For an empty curve, or for data the
// model rejects with an exception, the chart is detached, so that it does not go on showing the
// previous function.
void KorMaterialChartTableWidget::showInChart(GRAFO::Chart * chart, GRAFO::LineSeriesContentModel & model,
	const ZEK::UnitVector & x, const ZEK::UnitVector & y)
{
	if (x.m_data.empty()) {
		chart->setModel(nullptr);
		return;
	}
	try {
		// An existing series only gets new values and keeps its pen. After setFunction() has
		// removed the data sets, the first call creates and styles the series again.
		if (model.seriesCount() > 0) {
			model.setDataSetValues(0, x, y);
		}
		else {
			model.addDataSet(x, y, QString());
			model.setSeriesData(QColor("#ee0000"), 0, GRAFO::AbstractLineSeriesModel::SeriesPenColor);
			model.setSeriesData(3, 0, GRAFO::AbstractLineSeriesModel::SeriesPenWidth);
		}
		chart->setModel(&model);
	}
	catch (ZEK::Exception &) {
		chart->setModel(nullptr);
	}
}


void KorMaterialChartTableWidget::updateCharts() {
	const bool rows1 = !tableX(0).m_data.empty();
	// Rows take precedence over the derived curve. A chart that shows only a derived curve is
	// disabled, which sets it apart from entered data.
	m_ui->widgetChart1->setEnabled(rows1);
	showInChart(m_ui->widgetChart1, m_chartModel1, rows1 ? m_values[X1] : m_derived[X1],
		rows1 ? m_values[Y1] : m_derived[Y1]);

	const bool rows2 = !tableX(1).m_data.empty();
	// The second chart can be visible while the second table is hidden, namely when there is a
	// derived curve but no rows.
	m_ui->widgetChart2->setVisible(rows2 || !m_derived[X2].m_data.empty());
	m_ui->widgetChart2->setEnabled(rows2);
	showInChart(m_ui->widgetChart2, m_chartModel2, rows2 ? m_values[X2] : m_derived[X2],
		rows2 ? m_values[Y2] : m_derived[Y2]);
}


void KorMaterialChartTableWidget::setCellValue(int tableIndex, int row, int column, double value) {
	// Column 0 selects x and any other column y; table 1, column 1 gives 2 * 1 + 1, the last of
	// the four vectors.
	ZEK::UnitVector & v = m_values[2 * tableIndex + (column == 0 ? 0 : 1)];
	if (row < 0 || row >= static_cast<int>(v.m_data.size()))
		return;
	v.m_data[row] = value;
	commitChange();
	updateCharts();
}


// The material is written before the signal is emitted, so receivers already find the new values
// in it. The signal is also sent when applyToMaterial() returns false, because the tables shown
// here have changed in any case.
void KorMaterialChartTableWidget::commitChange() {
	applyToMaterial(m_material, false);
	emit dataChanged(m_functionType);
}


void KorMaterialChartTableWidget::insertRow(int tableIndex) {
	QTableWidget * t = table(tableIndex);
	const QList<QTableWidgetItem*> selected = t->selectedItems();
	if (selected.size() != 1)
		return;
	std::vector<double> & x = m_values[2 * tableIndex].m_data;
	std::vector<double> & y = m_values[2 * tableIndex + 1].m_data;
	// The row number is taken out now because updateTables() clears the table and thereby deletes
	// the items that the list points to.
	const int r = selected.front()->row();
	if (r < 0 || r >= static_cast<int>(x.size()))
		return;
	// The new row goes before the selected one, halfway to its predecessor: with x values 0, 10,
	// 20 and row 1 selected, 5 is inserted between 0 and 10. Row 0 has no predecessor, so its
	// values are copied.
	const double newX = r > 0 ? (x[r - 1] + x[r]) / 2 : x[0];
	const double newY = r > 0 ? (y[r - 1] + y[r]) / 2 : y[0];
	x.insert(x.begin() + r, newX);
	y.insert(y.begin() + r, newY);
	updateTables();
	updateCharts();
	t->setCurrentCell(r, 0);
	commitChange();
}


// Removes the row of the single selected cell. That two rows remain is ensured by the enabled
// state of the remove button, set here and in selectionChanged(); the method itself does not check
// it.
void KorMaterialChartTableWidget::removeRow(int tableIndex) {
	QTableWidget * t = table(tableIndex);
	const QList<QTableWidgetItem*> selected = t->selectedItems();
	if (selected.size() != 1)
		return;
	std::vector<double> & x = m_values[2 * tableIndex].m_data;
	std::vector<double> & y = m_values[2 * tableIndex + 1].m_data;
	int r = selected.front()->row();
	if (r < 0 || r >= static_cast<int>(x.size()))
		return;
	x.erase(x.begin() + r);
	y.erase(y.begin() + r);
	updateTables();
	updateCharts();
	// After removing the last row the selection moves to the new last one: with three rows and r =
	// 2, two rows remain and r becomes 1.
	if (r >= static_cast<int>(x.size()))
		--r;
	t->setCurrentCell(r, 0);
	(tableIndex == 0 ? m_ui->toolButtonRemoveRow1 : m_ui->toolButtonRemoveRow2)->setEnabled(x.size() > 2);
	commitChange();
}


// Shrinking drops rows from the end, growing repeats the last row: (0, 1), (10, 2) set to four
// rows gets two more rows (10, 2). The added rows share one x value until the user edits them.
void KorMaterialChartTableWidget::resizeTable(int tableIndex, int rows) {
	std::vector<double> & x = m_values[2 * tableIndex].m_data;
	std::vector<double> & y = m_values[2 * tableIndex + 1].m_data;
	// An empty table has no last row to repeat; its first rows come from creating a model.
	if (x.empty() || rows < 1)
		return;
	const double lastX = x.back();
	const double lastY = y.back();
	x.resize(static_cast<std::size_t>(rows), lastX);
	y.resize(static_cast<std::size_t>(rows), lastY);
	updateTables();
	updateCharts();
	table(tableIndex)->setCurrentCell(rows - 1, 0);
	commitChange();
}


// Reads one pair per line, separated by a tab. On failure it returns false with a reason and
// leaves both vectors empty, so no partial list gets out. errorText must be empty on entry,
// because the loop and the later checks use it as their stop flag.
bool KorMaterialChartTableWidget::readClipboardPairs(const QString & text, std::vector<double> & x,
	std::vector<double> & y, QString & errorText)
{
	x.clear();
	y.clear();
	const QStringList lines = text.split("\n");
	if (lines.size() < 2) {
		errorText = tr("Less than 2 value pairs. Text not valid.");
		return false;
	}
	const QLocale locale = Panelo::numberLocale();
	for (const QString & rawLine : lines) {
		// Trimming also removes the carriage return that remains when text with Windows line ends
		// is split at the line feed.
		const QString line = rawLine.trimmed();
		if (line.isEmpty())
			continue;
		const QStringList parts = line.split("\t");
		if (parts.size() != 2) {
			errorText = tr("'%1' is not a valid value pair.").arg(parts.join(" "));
			break;
		}
		double values[2];
		// The loop ends at the first part that is no number, so the message names that part and
		// values is not used half filled.
		for (int i = 0; i < 2 && errorText.isEmpty(); ++i) {
			bool ok = false;
			values[i] = Panelo::localeToDouble(locale, parts[i].trimmed(), ok);
			// as in the table cells: no "nan", "inf" or magnitudes beyond any material function
			if (!ok || std::fabs(values[i]) > MAX_ABS_VALUE)
				errorText = tr("'%1' is not a valid value pair.").arg(parts[i]);
		}
		if (!errorText.isEmpty())
			break;
		x.push_back(values[0]);
		y.push_back(values[1]);
	}
	// The first check counted raw lines. A text with a single pair and a final line break passes
	// it as two lines but yields only one pair, so the pairs are counted again.
	if (errorText.isEmpty() && x.size() < 2)
		errorText = tr("Less than 2 value pairs. Text not valid.");
	// a function has one value per x: the spline would keep only one of the rows
	if (errorText.isEmpty()) {
		// Equal values become neighbours only in sorted order: 3, 1, 3 turns into 1, 3, 3 and 3 is
		// reported. The copy is sorted so that the pasted rows keep their own order.
		std::vector<double> sorted = x;
		std::sort(sorted.begin(), sorted.end());
		const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
		if (twice != sorted.end())
			errorText = tr("The x value '%1' appears in more than one pair; each pair needs its own x value.")
				.arg(locale.toString(*twice, 'g', 16));
	}
	if (!errorText.isEmpty()) {
		x.clear();
		y.clear();
		return false;
	}
	return true;
}


void KorMaterialChartTableWidget::pasteTable(int tableIndex) {
	std::vector<double> x, y;
	QString errorText;
	if (readClipboardPairs(QApplication::clipboard()->text(), x, y, errorText)) {
		// Both vectors are replaced together, so the table takes over the row count of the
		// clipboard and x and y stay equally long.
		m_values[2 * tableIndex].m_data = x;
		m_values[2 * tableIndex + 1].m_data = y;
	}
	else {
		Panelo::Dialogs::critical(this, tr("Error while copy from clipboard"), errorText);
	}
	updateTables();
	updateCharts();
	table(tableIndex)->setCurrentCell(0, 0);
	commitChange();
}


// Writes the layout that readClipboardPairs() expects: x, a tab and y, with a line break after
// each pair.
void KorMaterialChartTableWidget::copyTable(int tableIndex) {
	const std::vector<double> & x = tableX(tableIndex).m_data;
	const std::vector<double> & y = tableY(tableIndex).m_data;
	QString text;
	for (std::size_t i = 0; i < x.size(); ++i)
		text += QString("%L1\t%L2\n").arg(x[i]).arg(y[i]);
	QApplication::clipboard()->setText(text);
}


void KorMaterialChartTableWidget::selectionChanged(int tableIndex) {
	const bool one = table(tableIndex)->selectedItems().size() == 1;
	(tableIndex == 0 ? m_ui->toolButtonInsertRow1 : m_ui->toolButtonInsertRow2)->setEnabled(one);
	(tableIndex == 0 ? m_ui->toolButtonRemoveRow1 : m_ui->toolButtonRemoveRow2)->setEnabled(
		one && tableX(tableIndex).m_data.size() > 2);
}


// Common end of creating and completing a model. The buttons are set from the tables in memory
// without reading the material again, which at this point does not yet hold the new rows; it is
// written just before the signal.
void KorMaterialChartTableWidget::finishModelCreation() {
	updateCharts();
	updateTables();
	const bool hasRows = !tableX(0).m_data.empty();
	m_ui->pushButtonCreateModel->setEnabled(!hasRows);
	m_ui->pushButtonRemoveModel->setEnabled(hasRows);
	m_ui->pushButtonComplete->setEnabled(m_functionType == ThetalPc && !m_readOnly &&
		(tableX(0).m_data.empty() || tableX(1).m_data.empty()));
	m_ui->pushButtonClean->setEnabled(hasRows && !m_readOnly);
	applyToMaterial(m_material, false);
	emit modelCreated(m_functionType);
}


void KorMaterialChartTableWidget::on_pushButtonCreateModel_clicked() {
	if (m_material == nullptr)
		return;
	const PORA::MaterialIdentification & id = m_material->m_identification;
	switch (m_functionType) {
		case KgThetal:
		case KgThetalLinear: {
			if (id.hasFlag(PORA::MaterialIdentification::AIR_TIGHT)) {
				Panelo::Dialogs::information(this, QString(), tr("Material is set to air-tight. The flag must be cleared "
					"before air flow parameters can be specified."));
				return;
			}
			// An empty name marks a parameter that is not set. Only then is the default of 1e-4 s
			// entered; an existing value is left as it is.
			ZEK::Parameter & kg = m_material->m_paraTransport[PORA::Material::MP_KG];
			if (kg.name.empty())
				kg.set(PORA::KeywordList::Keyword("Material::ParaTransport", PORA::Material::MP_KG), 1e-4, ZEK::Unit("s"));
			break;
		}
		case MwuTSpline:
			if (id.hasFlag(PORA::MaterialIdentification::AIR)) {
				Panelo::Dialogs::information(this, QString(),
					tr("Material is air. It is not possible to create a mwu(T) function for air."));
				return;
			}
			// One of the two flags alone does not prevent the function; only a material that is
			// both water-tight and vapor-tight is turned down.
			if (id.hasFlag(PORA::MaterialIdentification::WATER_TIGHT) && id.hasFlag(PORA::MaterialIdentification::VAPOR_TIGHT)) {
				Panelo::Dialogs::information(this, QString(),
					tr("Material has no moisture storage. It is not possible to create a mwu(T) function."));
				return;
			}
			break;
		default:
			break;
	}

	// This type reports failure through its return value, and whatever was filled by then is
	// discarded. The other types report it through an exception, which is logged.
	if (m_functionType == MwuTSpline) {
		if (!KorMaterialFunctionModels::createIceModelData(*m_material, m_values[X1], m_values[Y1])) {
			m_values[X1].m_data.clear();
			m_values[Y1].m_data.clear();
			Panelo::Dialogs::information(this, QString(), tr("Cannot create mwu(T) function."));
		}
	}
	else {
		try {
			KorMaterialFunctionModels::createDefaultTables(*m_material, m_functionType, m_values[X1], m_values[Y1],
				m_values[X2], m_values[Y2]);
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
		}
	}
	finishModelCreation();
}


// Fills the empty one of the two ThetalPc tables from the other. If both are empty, the first
// branch copies empty vectors and nothing is gained; if both have rows, the method leaves them
// alone.
void KorMaterialChartTableWidget::on_pushButtonComplete_clicked() {
	if (m_functionType != ThetalPc)
		return;
	std::vector<double> & x1 = m_values[X1].m_data;
	std::vector<double> & y1 = m_values[Y1].m_data;
	std::vector<double> & x2 = m_values[X2].m_data;
	std::vector<double> & y2 = m_values[Y2].m_data;
	if (x1.empty()) {
		// The inverse swaps x and y. As one quantity falls while the other rises, the order is
		// reversed too, so that the new x values increase: x2 = 0.1, 0.2 with y2 = 1000, 10
		// becomes x1 = 10, 1000 with y1 = 0.2, 0.1.
		x1.assign(y2.rbegin(), y2.rend());
		y1.assign(x2.rbegin(), x2.rend());
	}
	else if (x2.empty()) {
		x2.assign(y1.rbegin(), y1.rend());
		y2.assign(x1.rbegin(), x1.rend());
	}
	else {
		return;
	}
	finishModelCreation();
}


void KorMaterialChartTableWidget::on_pushButtonClean_clicked() {
	if (Panelo::Dialogs::question(this, QString(), tr("Now all other model data of this section will be deleted "
		"except the selected one. Do you want to proceed?")))
	{
		// Clears the other functions and writes the displayed one again; the tables and charts
		// here are not affected.
		applyToMaterial(m_material, true);
	}
}


void KorMaterialChartTableWidget::on_pushButtonRemoveModel_clicked() {
	// the units belong to the function type and stay for the next Create
	for (ZEK::UnitVector & v : m_values)
		v.m_data.clear();
	updateCharts();
	updateTables();
	m_ui->pushButtonCreateModel->setEnabled(true);
	m_ui->pushButtonRemoveModel->setEnabled(false);
	// With all tables empty this call clears the splines in the material instead of writing them,
	// and the signal follows only after that.
	applyToMaterial(m_material, false);
	emit modelRemoved(m_functionType);
}


void KorMaterialChartTableWidget::on_pushButtonExportChart_clicked() {
	if (m_ui->widgetChart1->isVisible())
		m_ui->widgetChart1->copyToClipboard();
}


void KorMaterialChartTableWidget::on_pushButtonCopyData1_clicked() {
	if (!m_ui->widgetChart1->isVisible())
		return;
	// Makes the same choice as updateCharts(), so the copied numbers belong to the curve on
	// screen, be it the table or the derived curve.
	const bool rows = !tableX(0).m_data.empty();
	const std::vector<double> & x = rows ? m_values[X1].m_data : m_derived[X1].m_data;
	const std::vector<double> & y = rows ? m_values[Y1].m_data : m_derived[Y1].m_data;
	QString text;
	for (std::size_t i = 0; i < x.size(); ++i)
		text += QString("%L1\t%L2\n").arg(x[i]).arg(y[i]);
	// With nothing to copy, the present contents of the clipboard are kept rather than replaced by
	// a bare header line.
	if (text.isEmpty())
		return;
	// the plain axis titles (the charts show them broken before the unit)
	QApplication::clipboard()->setText(QString("%1\t%2\n%3").arg(m_axisTitles[X1], m_axisTitles[Y1], text));
}


// Reached for changes made by the user; fillTable() blocks the spin box while it sets the count
// itself.
void KorMaterialChartTableWidget::on_spinBoxRowCount1_valueChanged(int arg1) {
	resizeTable(0, arg1);
}


void KorMaterialChartTableWidget::on_spinBoxRowCount2_valueChanged(int arg1) {
	resizeTable(1, arg1);
}


void KorMaterialChartTableWidget::on_toolButtonInsertRow1_clicked() {
	insertRow(0);
}


void KorMaterialChartTableWidget::on_toolButtonInsertRow2_clicked() {
	insertRow(1);
}


void KorMaterialChartTableWidget::on_toolButtonRemoveRow1_clicked() {
	removeRow(0);
}


void KorMaterialChartTableWidget::on_toolButtonRemoveRow2_clicked() {
	removeRow(1);
}


void KorMaterialChartTableWidget::on_toolButtonCopyFromClipboard1_clicked() {
	pasteTable(0);
}


void KorMaterialChartTableWidget::on_toolButtonCopyFromClipboard2_clicked() {
	pasteTable(1);
}


void KorMaterialChartTableWidget::on_toolButtonCopyToClipboard1_clicked() {
	copyTable(0);
}


void KorMaterialChartTableWidget::on_toolButtonCopyToClipboard2_clicked() {
	copyTable(1);
}


void KorMaterialChartTableWidget::on_tableWidgetValues1_itemSelectionChanged() {
	selectionChanged(0);
}


void KorMaterialChartTableWidget::on_tableWidgetValues2_itemSelectionChanged() {
	selectionChanged(1);
}


// Computes the result fields from the first input. readFunctionData() calls it as well, after
// presetting the field. A text that cannot be parsed leaves the earlier results in place.
void KorMaterialChartTableWidget::on_lineEditValue1_1_editingFinished() {
	double x = 0;
	if (m_material == nullptr || !m_ui->lineEditValue1_1->parseValue(x))
		return;
	const PORA::Material & m = *m_material;
	// The same reference value goes to each function below that takes one, so that the fields of a
	// row fit together.
	const double thetaRef = PORA::chartReferenceMoistureContent(m);
	try {
		switch (m_functionType) {
			case KgThetal:
			case KgThetalLinear:
				m_ui->lineEditValue1_2->setValue(PORA::ChartFunctionKg(m)(x));
				break;
			case LambdaThetalLinear:
			case LambdaThetal: {
				const double lambda = PORA::ChartFunctionLambdaThetal(m)(x);
				// isHidden() tells whether the field itself was hidden. isVisible() would also be
				// false while a parent is not yet shown, and the conductivity would then land in
				// the humidity field.
				if (!m_ui->lineEditValue1_3->isHidden()) {
					m_ui->lineEditValue1_2->setValue(PORA::ChartFunctionRHThetal(m, thetaRef)(x));
					m_ui->lineEditValue1_3->setValue(lambda);
				}
				else {
					m_ui->lineEditValue1_2->setValue(lambda);
				}
				break;
			}
			case LambdaT:
				m_ui->lineEditValue1_2->setValue(PORA::ChartFunctionLambdaT(m)(x));
				break;
			case ThetalPc:
				// The humidity follows from the pressure alone, whereas the moisture content also
				// needs the material's functions.
				m_ui->lineEditValue1_2->setValue(KorMaterialFunctionModels::relHumFromPC(x));
				m_ui->lineEditValue1_3->setValue(PORA::ChartFunctionThetalPF(m, thetaRef)(x));
				break;
			case ThetalRH:
				m_ui->lineEditValue1_2->setValue(PORA::ChartFunctionThetalRH(m, thetaRef)(x));
				break;
			case KlThetal:
				m_ui->lineEditValue1_2->setValue(PORA::ChartFunctionKl(m, false)(x));
				break;
			case DlThetal:
				m_ui->lineEditValue1_2->setValue(PORA::ChartFunctionDl(m, true)(x));
				break;
			case KvThetal:
			case KvThetalStandard:
				m_ui->lineEditValue1_2->setValue(PORA::ChartFunctionKv(m, thetaRef)(x));
				break;
			case MewRH:
				m_ui->lineEditValue1_2->setValue(PORA::ChartFunctionMew(m, thetaRef)(x));
				break;
			default:
				break;
		}
	}
	catch (ZEK::Exception &) {
		// a value the material's functions cannot give leaves the results as they were
	}
}


// Works the row backwards from a typed relative humidity. This applies to ThetalPc and to the
// moisture-dependent conductivity with three fields; elsewhere the second field is read-only and
// nothing is computed.
void KorMaterialChartTableWidget::on_lineEditValue1_2_editingFinished() {
	double v = 0;
	if (m_material == nullptr || !m_ui->lineEditValue1_2->parseValue(v))
		return;
	const PORA::Material & m = *m_material;
	const double thetaRef = PORA::chartReferenceMoistureContent(m);
	try {
		if (m_functionType == ThetalPc) {
			// The humidity is first turned into a pressure, and the moisture content is computed
			// from that number directly, not from the text shown in the first field.
			const double pC = KorMaterialFunctionModels::pCFromRelHum(v);
			m_ui->lineEditValue1_1->setValue(pC);
			m_ui->lineEditValue1_3->setValue(PORA::ChartFunctionThetalPF(m, thetaRef)(pC));
		}
		else if ((m_functionType == LambdaThetalLinear || m_functionType == LambdaThetal) &&
			!m_ui->lineEditValue1_3->isHidden())
		{
			// The conductivity depends on moisture content, so the humidity has to be converted
			// before the conductivity can be calculated.
			const double thetal = PORA::ChartFunctionThetalRH(m, thetaRef)(v);
			m_ui->lineEditValue1_1->setValue(thetal);
			m_ui->lineEditValue1_3->setValue(PORA::ChartFunctionLambdaThetal(m)(thetal));
		}
	}
	catch (ZEK::Exception &) {
		// a value the material's functions cannot give leaves the results as they were
	}
}


// Serves the second ThetalPc table, where the moisture content is the input and pressure and
// humidity are the results.
void KorMaterialChartTableWidget::on_lineEditValue2_1_editingFinished() {
	double thetal = 0;
	if (m_material == nullptr || m_functionType != ThetalPc || !m_ui->lineEditValue2_1->parseValue(thetal))
		return;
	try {
		// Goes from moisture content to pressure first, since the humidity is then derived from
		// the pressure.
		const double pC = PORA::ChartFunctionPFThetal(*m_material, PORA::chartReferenceMoistureContent(*m_material))(thetal);
		m_ui->lineEditValue2_2->setValue(pC);
		m_ui->lineEditValue2_3->setValue(KorMaterialFunctionModels::relHumFromPC(pC));
	}
	catch (ZEK::Exception &) {
		// a value the material's functions cannot give leaves the results as they were
	}
}


// The second field of this row is always a read-only result, so finishing it has nothing to
// compute.
void KorMaterialChartTableWidget::on_lineEditValue2_2_editingFinished() {
}
