#ifndef KorMaterialDBProxyModelH
#define KorMaterialDBProxyModelH

#include <set>

#include <QSortFilterProxyModel>

#include "KorMaterialDBTableModel.h"

/*! Filters the material database table by category, name words, deprecation, simulation type and
	similarity, sorts it (by similarity while a similarity search is on, else the best matches of
	the name filter first) and shades user rows. */
class KorMaterialDBProxyModel : public QSortFilterProxyModel {
	Q_OBJECT
public:
	/*! The category value meaning "all categories". */
	static constexpr int ALL_CATEGORIES = 14;

	explicit KorMaterialDBProxyModel(QObject * parent);

	/*! Category filter from the combo box index: 0 all, else the category ID index - 1. */
	void setCategoryIndex(int comboIndex);
	void setNameFilter(const QString & nameFilter);
	void setShowDeprecated(bool showDeprecated);
	/*! Kept for the dialog; takes no part in filtering. */
	void setCapabilityMask(int mask);
	/*! 1 hygrothermal (rows failing the hygrothermal checks are hidden), 0 thermal. */
	void setSimulationType(int simulationType);
	void setSimilarity(const KorMaterialDBTableModel::ReferenceValues & referenceValues, double threshold);

	int capabilityMask() const { return m_capabilityMask; }

	QVariant data(const QModelIndex & index, int role = Qt::DisplayRole) const override;

protected:
	bool filterAcceptsRow(int sourceRow, const QModelIndex & sourceParent) const override;
	bool filterAcceptsColumn(int sourceColumn, const QModelIndex & sourceParent) const override;
	bool lessThan(const QModelIndex & left, const QModelIndex & right) const override;

private:
	bool similarityActive() const { return m_similarityThreshold >= 0 && m_similarityFlags > 0; }
	bool acceptsCategory(int sourceRow) const;
	/*! True when every word of the name filter (wildcards allowed) is found in the name or the
		producer of the row. */
	bool acceptsName(int sourceRow) const;
	/*! How well the row's name matches the typed text as a whole: 0 equal, 1 begins with it,
		2 contains it, 3 only its words. */
	int nameMatchRank(int sourceRow) const;

	int										m_category = ALL_CATEGORIES;
	QString									m_nameFilter;
	std::set<int>							m_visibleColumns;
	bool									m_showDeprecated = true;
	int										m_capabilityMask = 1;
	int										m_simulationType = 1;
	KorMaterialDBTableModel::ReferenceValues	m_referenceValues;
	double									m_similarityThreshold = -1;
	int										m_similarityFlags = 0;
};

#endif // KorMaterialDBProxyModelH
