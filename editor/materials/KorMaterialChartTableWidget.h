#ifndef KorMaterialChartTableWidgetH
#define KorMaterialChartTableWidgetH

#include <vector>

#include <QWidget>

#include <ZEK/UnitVector.h>

#include <GRAFO/LineSeriesContentModel.h>

namespace PORA {
	class Material;
}

namespace GRAFO {
	class Chart;
}

namespace Ui {
	class KorMaterialChartTableWidget;
}

class QTableWidget;

/*! Edits one function of one section of a material as a value table beside its chart; the
	moisture retention function gets a second table and chart with its inverse. Every change of the
	table data is written into the material at once and announced by dataChanged(). */
class KorMaterialChartTableWidget : public QWidget {
	Q_OBJECT
public:
	/*! The largest magnitude a value of a function table may have (typed into a cell or pasted). */
	static constexpr double MAX_ABS_VALUE = 1e35;

	/*! The functions the editor shows, one at a time. */
	enum MaterialFunctionType {
		KgThetal,
		KgThetalLinear,
		LambdaThetalLinear,
		LambdaThetal,
		LambdaT,
		SdPlusRH,
		SdMinusRH,
		ThetalPc,
		MrcGauss,
		MrcVanGenuchten,
		ThetalRH,
		MwuTInternal,
		MwuTSpline,
		KlThetal,
		DlThetal,
		KvThetal,
		MewRH,
		KvThetalStandard,
		UT,
		NoModel,
		InvalidType
	};
	Q_ENUM(MaterialFunctionType)

	explicit KorMaterialChartTableWidget(QWidget * parent);
	~KorMaterialChartTableWidget() override;

	/*! Shows the function of that type of the material (not owned); false for InvalidType. */
	bool setFunction(PORA::Material * material, MaterialFunctionType type);
	/*! Makes every table and button read-only (or editable again) and refreshes. */
	void setReadOnly(bool readOnly);
	/*! Writes the table data into the material; with clearOthers the section's other functions
		are cleared first. */
	bool applyToMaterial(PORA::Material * material, bool clearOthers);
	/*! Reads the shown function anew from the material. */
	void updateContent();

	/*! The function type shown. */
	MaterialFunctionType functionType() const { return m_functionType; }

	/*! The translated text of a function type; "Type not valid" for InvalidType and beyond. */
	static QString functionTypeText(int type);

	/*! Reads value pairs, one tab-separated pair a line, as pasted from the clipboard.
		\return False with the reason in errorText when the text holds fewer than 2 pairs or a
			line that is no pair of numbers; x and y are then empty. */
	static bool readClipboardPairs(const QString & text, std::vector<double> & x, std::vector<double> & y,
		QString & errorText);

	/*! The rows of table 1 (tableIndex 0) or table 2 (1): x and y values. */
	const ZEK::UnitVector & tableX(int tableIndex) const { return m_values[2 * tableIndex]; }
	const ZEK::UnitVector & tableY(int tableIndex) const { return m_values[2 * tableIndex + 1]; }

signals:
	void dataChanged(KorMaterialChartTableWidget::MaterialFunctionType function);
	void modelCreated(KorMaterialChartTableWidget::MaterialFunctionType function);
	void modelRemoved(KorMaterialChartTableWidget::MaterialFunctionType function);

private slots:
	void on_pushButtonCreateModel_clicked();
	void on_pushButtonComplete_clicked();
	void on_pushButtonClean_clicked();
	void on_pushButtonRemoveModel_clicked();
	void on_pushButtonExportChart_clicked();
	void on_pushButtonCopyData1_clicked();
	void on_spinBoxRowCount1_valueChanged(int arg1);
	void on_spinBoxRowCount2_valueChanged(int arg1);
	void on_toolButtonInsertRow1_clicked();
	void on_toolButtonInsertRow2_clicked();
	void on_toolButtonRemoveRow1_clicked();
	void on_toolButtonRemoveRow2_clicked();
	void on_toolButtonCopyFromClipboard1_clicked();
	void on_toolButtonCopyFromClipboard2_clicked();
	void on_toolButtonCopyToClipboard1_clicked();
	void on_toolButtonCopyToClipboard2_clicked();
	void on_tableWidgetValues1_itemSelectionChanged();
	void on_tableWidgetValues2_itemSelectionChanged();
	void on_lineEditValue1_1_editingFinished();
	void on_lineEditValue1_2_editingFinished();
	void on_lineEditValue2_1_editingFinished();
	void on_lineEditValue2_2_editingFinished();

private:
	/*! Indexes of m_values and m_derived. */
	enum VectorIndex { X1, Y1, X2, Y2 };

	/*! A value edited in a table cell (by the delegate of that table). */
	void setCellValue(int tableIndex, int row, int column, double value);
	/*! Redraws both charts from the tables, or from the derived curves where a table is empty. */
	void updateCharts();
	/*! Rebuilds both value tables from the table vectors. */
	void updateTables();
	void setTable1Editable(bool editable);
	/*! Per value row: 0 hides its fields, 1 shows two, 2 shows all three. */
	void setValueFieldsVisible(int first, int second);
	/*! Reads the type's data, computed rows, derived curves and value fields (updateContent()). */
	void readFunctionData(bool storageUsable, int storageFunctionType);
	/*! Shows the data set in the chart (null model when both are empty). */
	void showInChart(GRAFO::Chart * chart, GRAFO::LineSeriesContentModel & model, const ZEK::UnitVector & x,
		const ZEK::UnitVector & y);
	void fillTable(QTableWidget * table, int tableIndex);
	void insertRow(int tableIndex);
	void removeRow(int tableIndex);
	void pasteTable(int tableIndex);
	void copyTable(int tableIndex);
	void resizeTable(int tableIndex, int rows);
	void selectionChanged(int tableIndex);
	/*! Writes the tables into the material and announces the change. */
	void commitChange();
	/*! The end of Create and Complete: redraw, write and announce. */
	void finishModelCreation();
	void createModel();
	/*! The tables and the widgets of one table index. */
	QTableWidget * table(int tableIndex) const;

	Ui::KorMaterialChartTableWidget *	m_ui;
	PORA::Material *		m_material = nullptr;
	MaterialFunctionType	m_functionType = InvalidType;
	/*! Table-1 x, table-1 y, table-2 x, table-2 y. */
	ZEK::UnitVector			m_values[4];
	/*! The curves shown while a table is empty, in the same order. */
	ZEK::UnitVector			m_derived[4];
	/*! Column headers of table 1 (x, y) and table 2 (x, y). */
	QString					m_headers[4];
	/*! Axis titles of chart 1 (x, y) and chart 2 (x, y), as the catalogue gives them (the charts show
		them broken before the unit). */
	QString					m_axisTitles[4];
	/*! Set while the rows are computed from base parameters (or the widget is read-only). */
	bool					m_computedModel = false;
	bool					m_readOnly = false;
	GRAFO::LineSeriesContentModel	m_chartModel1;
	GRAFO::LineSeriesContentModel	m_chartModel2;

	friend class TableItemDelegate;
};

#endif // KorMaterialChartTableWidgetH
