#ifndef KorImportVersionH
#define KorImportVersionH

#include <vector>

#include <QString>
#include <QtGlobal>

/*! The numeric components of a version text of an imported file, e.g. 3, 4, 1 for "3.4.1".
	May be empty. */
class KorImportVersion {
public:
	/*! The digit runs of the trimmed text as numbers; a run that does not fit 32 bits gives 0.
		An empty text gives an empty version. */
	static KorImportVersion fromString(const QString & text);

	/*! -1, 0 or 1 when this version is smaller than, equal to or greater than the other one;
		missing components count as 0 (3.4 equals 3.4.0). */
	int compare(const KorImportVersion & other) const;
	/*! True when neither this version nor a bound is empty and min <= this <= max. */
	bool isInRange(const KorImportVersion & min, const KorImportVersion & max) const;

	bool isEmpty() const { return m_components.empty(); }

	std::vector<quint32>	m_components;
};

#endif // KorImportVersionH
