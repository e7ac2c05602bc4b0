#ifndef KorQuantityTableViewH
#define KorQuantityTableViewH

#include <QTableView>

/*! Table view for the quantity list: sortable, alternating rows, one whole row selectable,
	no row header. */
class KorQuantityTableView : public QTableView {
	Q_OBJECT
public:
	explicit KorQuantityTableView(QWidget * parent);
};

/*! Gives the view a KorQuantityTableModel under a QuantitySorter (both children of the view),
	sizes type, name and unit to their contents, makes the colour column a fixed swatch as wide as
	a row is high and sorts by type. */
void setupQuantityTableView(QTableView * view);

#endif // KorQuantityTableViewH
