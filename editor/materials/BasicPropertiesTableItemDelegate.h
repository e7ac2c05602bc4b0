#ifndef BasicPropertiesTableItemDelegateH
#define BasicPropertiesTableItemDelegateH

#include <QItemDelegate>

class KorMaterialEditWidget;

/*! Editor of the value cells of the base-parameter table: accepts numbers greater than 0 and
	smaller than 1e35, or an empty text to clear a parameter that may be cleared; every change
	goes through KorMaterialEditWidget::changeBaseParameter().
*/
class BasicPropertiesTableItemDelegate : public QItemDelegate {
	Q_OBJECT
public:
	/*! Item data roles of the value cells. */
	enum Roles {
		IndexRole = Qt::UserRole,
		GroupRole = Qt::UserRole + 1,
		MayBeClearedRole = Qt::UserRole + 2
	};

	BasicPropertiesTableItemDelegate(KorMaterialEditWidget * editWidget, QObject * parent);

	QWidget * createEditor(QWidget * parent, const QStyleOptionViewItem & option, const QModelIndex & index) const override;
	void setEditorData(QWidget * editor, const QModelIndex & index) const override;
	void setModelData(QWidget * editor, QAbstractItemModel * model, const QModelIndex & index) const override;

private:
	KorMaterialEditWidget *	m_editWidget;
};

#endif // BasicPropertiesTableItemDelegateH
