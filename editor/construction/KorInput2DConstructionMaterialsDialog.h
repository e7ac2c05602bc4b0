#ifndef KorInput2DConstructionMaterialsDialogH
#define KorInput2DConstructionMaterialsDialogH

#include <vector>

#include <QDialog>

class QTableWidget;
class KorInput2DConstructionDialog;

/*! Lists the material rectangles of the 2D input as a table; widths and heights can be changed
	and rows removed, and every change is announced at once so that the canvas follows. */
class KorInput2DConstructionMaterialsDialog : public QDialog {
	Q_OBJECT
public:
	/*! One table row (metres). */
	struct RectangleRow {
		QString	material;
		double	width = 0.5;
		double	height = 0.5;
		double	x = 0;
		double	y = 0;
	};

	explicit KorInput2DConstructionMaterialsDialog(KorInput2DConstructionDialog * parent);

	/*! Shows the rows and selects selectedRow when it is a row. */
	void setRectangles(const std::vector<RectangleRow> & rows, int selectedRow);
	const std::vector<RectangleRow> & rectangles() const { return m_rows; }

signals:
	void rowsChanged();
	void selectedRowChanged(int row);

private slots:
	void onCellChanged(int row, int column);
	void onRemoveSelected();

private:
	void updateTable();

	QTableWidget *				m_table = nullptr;
	std::vector<RectangleRow>	m_rows;
	/*! Set while the table is refilled: its change signals are ignored. */
	bool						m_updating = false;
};

#endif // KorInput2DConstructionMaterialsDialogH
