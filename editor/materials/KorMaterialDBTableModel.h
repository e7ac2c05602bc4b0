#ifndef KorMaterialDBTableModelH
#define KorMaterialDBTableModelH

#include <array>
#include <set>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QPixmap>

class KorMaterialDBEntry;

/*! The built-in and the user material database (the two entry lists of the settings) as one
	table: built-in rows first, then the user rows. The lists are read on every request; the model
	keeps only the parametrization icons, the rows used by the project and the similarity search.
*/
class KorMaterialDBTableModel : public QAbstractTableModel {
	Q_OBJECT
public:
	/*! The columns; their names are also the settings keys of the column widths. */
	enum Columns {
		Col_ID,
		Col_Parametrization,
		Col_Name,
		Col_Category,
		Col_Producer,
		Col_ProductID,
		Col_Cet,
		Col_LambdaDesign,
		Col_Mew,
		Col_W80,
		Col_WSat,
		Col_Aw,
		Col_FilePath,
		NUM_Columns
	};
	Q_ENUM(Columns)

	/*! Reference values of the similarity search, in this order: RHO, LAMBDA, MEW, AW, THETA_80,
		THETA_POR, THETA_EFF (internal units, -1 = not given). */
	using ReferenceValues = std::array<double, 7>;

	explicit KorMaterialDBTableModel(QObject * parent);

	int rowCount(const QModelIndex & parent = QModelIndex()) const override;
	int columnCount(const QModelIndex & parent = QModelIndex()) const override;
	QVariant data(const QModelIndex & index, int role = Qt::DisplayRole) const override;
	QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

	/*! The enumerator name of a column ("Col_ID" ...); empty for any other number. */
	static QString columnKey(int column);
	/*! The entry of a table row (built-in list first, then the user list). */
	static const KorMaterialDBEntry & entry(int row);
	/*! True when the row belongs to the user database. */
	static bool isUserRow(int row);
	/*! True for a material replaced by another (USE_INSTEAD > 0) or removed (-1). */
	static bool isDeprecated(const KorMaterialDBEntry & entry);

	/*! Language of names and producers ("en", "de", ...); resets the model. */
	void setLangId(const std::string & langId);
	/*! Paints the parametrization icon of every row (width x height pixels). */
	void updateIcons(int width, int height);
	/*! Finds the rows whose material files the open project references. */
	void updateMaterialsInProject();
	/*! Icons and project rows anew, in one model reset. */
	void update(int width, int height);
	/*! Shows the row bold: its material was just added to the project. */
	void markMaterialInProject(int row);
	/*! Sets the similarity search; colouring is on when the threshold is not negative and some
		reference value is given. */
	void setSimilarity(const ReferenceValues & referenceValues, double threshold);

	/*! The flags of the given reference values (2 RHO, 4 LAMBDA, ... 0x80 THETA_EFF). */
	static int similarityFlags(const ReferenceValues & referenceValues);
	/*! The mean relative deviation of a material from the reference values with these flags. */
	static double deviation(const KorMaterialDBEntry & entry, const ReferenceValues & referenceValues, int flags);

private:
	QVariant displayData(const KorMaterialDBEntry & e, int row, int column) const;
	QVariant userData(const KorMaterialDBEntry & e, int column) const;

	std::string				m_langId;
	std::set<int>			m_materialsInProject;
	std::vector<QPixmap>	m_parametrizationIcons;
	ReferenceValues			m_referenceValues;
	double					m_similarityThreshold = 0;
	int						m_similarityFlags = 0;
};

#endif // KorMaterialDBTableModelH
