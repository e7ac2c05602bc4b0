#ifndef BasicPropertiesTableItemDelegateH
#define BasicPropertiesTableItemDelegateH

#include <QItemDelegate>

class KorMaterialEditWidget;

/*! Editor of the value cells of the base-parameter table: accepts numbers greater than 0 and
	smaller than 1e35, or an empty text to clear a parameter that may be cleared; every change
	goes through KorMaterialEditWidget::changeBaseParameter(). Any other text is refused with its
	reason, as in the other number tables of the material editor.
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
	/*! The value column is wide enough for a number of the usual length being typed (its
		contents alone would cut "1800.5" typed into a cell sized for "1600"). */
	QSize sizeHint(const QStyleOptionViewItem & option, const QModelIndex & index) const override;

	/*! The reason the open editor's text is not taken (no number, out of range, an empty text for
		a parameter that cannot be cleared); empty for a text the cell takes. */
	static QString refusal(QWidget * editor);

protected:
	/*! Enter and Tab with a refused text keep the editor open and show the reason; leaving the
		editor otherwise keeps the parameter's value and shows the reason below the cell. */
	bool eventFilter(QObject * watched, QEvent * event) override;

private:
	KorMaterialEditWidget *	m_editWidget;
};

#endif // BasicPropertiesTableItemDelegateH
