#ifndef KorQuantityTableModelH
#define KorQuantityTableModelH

#include <QAbstractTableModel>

namespace ZEK {
	class QuantityManager;
}

/*! Read-only table of the editor's quantity list (the one held by the settings): colour swatch,
	type, name, default unit and description, one row per quantity in list order. */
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

	/*! A model over the quantity list of KorSettings::instance() (no rows without settings). */
	explicit KorQuantityTableModel(QObject * parent);

	int rowCount(const QModelIndex & parent = QModelIndex()) const override;
	int columnCount(const QModelIndex & parent = QModelIndex()) const override;
	QVariant data(const QModelIndex & index, int role = Qt::DisplayRole) const override;
	QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
	const ZEK::QuantityManager *	m_quantities;
};

#endif // KorQuantityTableModelH
