#ifndef KorQuantityTableViewH
#define KorQuantityTableViewH

#include <QTableView>

class KorQuantityTableModel;
class QuantitySorter;

/*! Table view for the quantity list: sortable, alternating rows, one whole row selectable,
	no row header. createQuantityModel() gives it its model. */
class KorQuantityTableView : public QTableView {
	Q_OBJECT
public:
	explicit KorQuantityTableView(QWidget * parent);

	/*! Gives the view a new KorQuantityTableModel under a new QuantitySorter (frequently used
		first), both children of the view, and releases the previous ones. Sizes type, name and unit
		to their contents, makes the colour column a fixed swatch and sorts by type in the order
		of the header's sort indicator (descending for a new view). */
	void createQuantityModel();

	/*! The sorter of the last createQuantityModel() call; nullptr before. */
	QuantitySorter * quantitySorter() const { return m_sorter; }

private:
	KorQuantityTableModel *	m_model = nullptr;
	QuantitySorter *		m_sorter = nullptr;
};

/*! Sets up a quantity view that only shows the list (the constants dialog): the same as
	KorQuantityTableView::createQuantityModel(). */
void setupQuantityTableView(KorQuantityTableView * view);

#endif // KorQuantityTableViewH
