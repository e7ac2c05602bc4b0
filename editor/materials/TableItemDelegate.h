#ifndef TableItemDelegateH
#define TableItemDelegateH

#include <QItemDelegate>

class KorMaterialChartTableWidget;

/*! Edits a cell of a value table of the function-table editor with a validating number edit and
	hands a valid number to the widget, which stores it and writes it into the material; a text that
	is no number of the table is refused with its reason and never shown in the cell. */
class TableItemDelegate : public QItemDelegate {
	Q_OBJECT
public:
	/*! The delegate of table tableIndex (0 or 1) of the widget (not owned). */
	TableItemDelegate(KorMaterialChartTableWidget * owner, int tableIndex, QObject * parent);

	QWidget * createEditor(QWidget * parent, const QStyleOptionViewItem & option,
		const QModelIndex & index) const override;
	void setEditorData(QWidget * editor, const QModelIndex & index) const override;
	void setModelData(QWidget * editor, QAbstractItemModel * model, const QModelIndex & index) const override;
	void updateEditorGeometry(QWidget * editor, const QStyleOptionViewItem & option,
		const QModelIndex & index) const override;

	/*! The reason a cell does not take the text (no number, or out of the tables' range); empty
		for a number it takes. */
	static QString refusal(const QString & text);

protected:
	/*! Enter and Tab with a refused text keep the editor open and show the reason; leaving the
		editor otherwise keeps the cell's number and shows the reason below the cell. */
	bool eventFilter(QObject * watched, QEvent * event) override;

private:
	KorMaterialChartTableWidget *	m_owner;
	int								m_tableIndex;
};

#endif // TableItemDelegateH
