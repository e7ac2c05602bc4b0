/*
 * Splits version texts into numbers and orders them component by component. An empty version
 * compares like 0, but isInRange() refuses it.
 */
#include "KorImportVersion.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

KorImportVersion KorImportVersion::fromString(const QString & text) {
	KorImportVersion version;
	const QString trimmed = text.trimmed();
	if (trimmed.isEmpty())
		return version;
	static const QRegularExpression NON_DIGITS("[^0-9]+");
	// "v3.4.1-rc2" gives 3, 4, 1, 2; a text without digits gives an empty version.
	const QStringList parts = trimmed.split(NON_DIGITS, Qt::SkipEmptyParts);
	for (const QString & part : parts) {
		bool ok = false;
		const uint value = part.toUInt(&ok, 10);
		version.m_components.push_back(ok ? value : 0);
	}
	return version;
}


int KorImportVersion::compare(const KorImportVersion & other) const {
	const std::size_t n = std::max(m_components.size(), other.m_components.size());
	for (std::size_t i = 0; i < n; ++i) {
		const quint32 mine = i < m_components.size() ? m_components[i] : 0;
		const quint32 theirs = i < other.m_components.size() ? other.m_components[i] : 0;
		// The first difference decides, and it is numeric: 3.10 is greater than 3.9, because 10 is
		// greater than 9.
		if (mine != theirs)
			return mine < theirs ? -1 : 1;
	}
	return 0;
}


bool KorImportVersion::isInRange(const KorImportVersion & min, const KorImportVersion & max) const {
	if (isEmpty() || min.isEmpty() || max.isEmpty())
		return false;
	return compare(min) >= 0 && compare(max) <= 0;
}
