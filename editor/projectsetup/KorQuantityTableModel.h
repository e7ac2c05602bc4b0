#ifndef KorQuantityTableModelH
#define KorQuantityTableModelH

#include <QAbstractTableModel>

/*! Read-only table of the editor's quantity list (the one held by KorSettings): colour swatch,
	type, ID name, default unit and description, one row per quantity in list order. The model
	keeps no data of its own; every call reads the current list and the usage counts, so a
	quantity picked since the last call shows bold at once.
*/
class KorQuantityTableModel : public QAbstractTableModel {
	Q_OBJECT
public:
	enum Columns {
		ColColor,
		ColType,
		ColName,
		ColUnit,
		ColDescription,
		NUM_Columns
	};

	/*! Extra data roles of the type column. */
	enum Roles {
		/*! The quantity type (ZEK::Quantity::type_t) as an integer. */
		TypeRole = Qt::UserRole,
		/*! The usage count of the quantity's ID name. */
		UsageCountRole = Qt::UserRole + 1
	};

	explicit KorQuantityTableModel(QObject * parent);

	int rowCount(const QModelIndex & parent = QModelIndex()) const override;
	int columnCount(const QModelIndex & parent = QModelIndex()) const override;
	QVariant data(const QModelIndex & index, int role = Qt::DisplayRole) const override;
	QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

	/*! The usage count of a quantity ID name in the settings (0 when it was never picked). */
	static int usageCount(const QString & quantityName);
	/*! Text colour of a quantity type in the table. */
	static QColor typeColor(int quantityType);
};

#endif // KorQuantityTableModelH
