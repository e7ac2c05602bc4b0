#ifndef TableItemDelegateH
#define TableItemDelegateH

#include <QItemDelegate>

class KorMaterialChartTableWidget;

/*! Edits a cell of a value table of the function-table editor with a validating number edit and
	hands a valid number to the widget, which stores it and writes it into the material. */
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

private:
	KorMaterialChartTableWidget *	m_owner;
	int								m_tableIndex;
};

#endif // TableItemDelegateH
