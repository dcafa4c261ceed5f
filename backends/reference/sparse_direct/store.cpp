// Store and restore of a handle: the analysed pattern, the ordering it used and the values of
// each factored matrix go to one file in the caller's directory; restoring analyses and factors
// them again with that ordering (SuiteSparse's factors have no portable file form), so the
// restored handle solves exactly as the stored one did. Errors: -1 no handle or no directory,
// -2 memory, -10 the file cannot be opened, -11 it cannot be written or read back.
#include <cstdio>
#include <cstring>
#include <new>

#include "solver_state.h"

namespace zrv_sd {

namespace {

// The name is appended straight to the directory, so it begins with the separator.
constexpr char kFile[] = "/zrv_direct_solver.handle";
constexpr char kTag[8] = {'Z', 'R', 'V', 'D', 'S', 'H', '1', '\0'};
constexpr int kOpenError = -10, kReadWriteError = -11;

// Writes DIRECTORY plus the file name into PATH, with an empty directory meaning "."; for example
// "" gives "./zrv_direct_solver.handle". It returns false on a null directory, a formatting error
// or a path that does not fit CAPACITY with its null.
bool file_path(const char *directory, char *path, size_t capacity) {
    if (directory == nullptr) return false;
    const int written = std::snprintf(path, capacity, "%s%s", directory[0] != '\0' ? directory : ".", kFile);
    return written > 0 && static_cast<size_t>(written) < capacity;
}

// Written and read as raw bytes, so only a build with the same struct layout and int size can read
// a file back. Booleans and the method are widened to int flags.
struct Header {
    char tag[8];
    int wide, mtype, n, maxfct, single, base, upper_only, check, nnz;
    int cholesky, complex, symmetric_structure, nested_dissection, scaling, user_order;
    double perturbation;
    char file_name[kFileNameLength];
};

// A zero count succeeds without calling fwrite, so empty arrays need no special case.
template <typename T>
bool put(std::FILE *f, const T *data, size_t count) {
    return count == 0 || std::fwrite(data, sizeof(T), count, f) == count;
}

template <typename T>
bool get(std::FILE *f, T *data, size_t count) {
    return count == 0 || std::fread(data, sizeof(T), count, f) == count;
}

}  // namespace

int store(Solver *solver, const char *directory) {
    char path[4096];
    // A handle is storable only after its analysis; every such refusal returns kInconsistent.
    if (solver == nullptr || !solver->analysed || !file_path(directory, path, sizeof path)) return kInconsistent;
    std::FILE *f = std::fopen(path, "wb");
    if (f == nullptr) return kOpenError;
    Header h{};
    std::memcpy(h.tag, kTag, sizeof kTag);
    h.wide = solver->wide;
    h.mtype = solver->mtype;
    h.n = solver->n;
    h.maxfct = solver->maxfct;
    h.single = solver->single;
    h.base = solver->layout.base;
    h.upper_only = solver->layout.upper_only;
    h.check = solver->layout.check;
    h.nnz = solver->csr.nnz();
    h.cholesky = solver->settings.method == Method::kCholesky;
    h.complex = solver->settings.complex;
    h.symmetric_structure = solver->settings.symmetric_structure;
    h.nested_dissection = solver->settings.nested_dissection;
    h.scaling = solver->settings.scaling;
    h.user_order = solver->user_order;
    h.perturbation = solver->perturbation;
    std::memcpy(h.file_name, solver->file_name, sizeof h.file_name);
    // File order: header, row pointers (n + 1), column indices (nnz), the analysis ordering (n),
    // then one record per matrix number.
    bool ok = put(f, &h, 1) && put(f, solver->csr.rowptr.data(), h.n + 1) && put(f, solver->csr.col.data(), h.nnz) &&
              put(f, solver->analysis.order.data(), h.n);
    for (int m = 0; ok && m < solver->maxfct; ++m) {
        const Matrix &matrix = solver->matrices[m];
        // A matrix holding only a Schur complement's A11 factorisation is recorded as unfactored,
        // so restoring leaves it unfactored.
        const int factored = matrix.factored && !matrix.schur;
        // Each record is a flag, a count and COUNT values; an unfactored matrix writes count 0 and
        // no values.
        const int count = factored ? static_cast<int>(matrix.factor.values.size()) : 0;
        ok = put(f, &factored, 1) && put(f, &count, 1) && put(f, matrix.factor.values.data(), count);
    }
    // fclose flushes buffered data, so its failure also means a failed write.
    if (std::fclose(f) != 0) ok = false;
    return ok ? kOk : kReadWriteError;
}

namespace {

// Reads the file in the order store writes it and checks every header field and array before using
// it. It then rebuilds the pattern, analyses it with the stored ordering and factors each matrix
// that has values.
int read_solver(std::FILE *f, Solver &solver) {
    Header h;
    // The file name must end in a null, so later string use stays inside the array.
    if (!get(f, &h, 1) || std::memcmp(h.tag, kTag, sizeof kTag) != 0 || h.n <= 0 || h.nnz < 0 || h.maxfct < 1 ||
        !is_valid_mtype(h.mtype) || h.file_name[kFileNameLength - 1] != '\0')
        return kReadWriteError;
    // Every matrix starts unfactored; only matrices whose record carries values are factored again
    // below.
    solver.matrices = new (std::nothrow) Matrix[h.maxfct];
    if (solver.matrices == nullptr) return kNoMemory;
    solver.maxfct = h.maxfct;
    solver.mtype = h.mtype;
    solver.n = h.n;
    solver.single = h.single;
    solver.layout.base = h.base;
    solver.layout.upper_only = h.upper_only;
    solver.layout.check = h.check;
    solver.settings.method = h.cholesky ? Method::kCholesky : Method::kLU;
    solver.settings.complex = h.complex;
    solver.settings.symmetric_structure = h.symmetric_structure;
    solver.settings.nested_dissection = h.nested_dissection;
    solver.settings.scaling = h.scaling;
    solver.perturbation = h.perturbation;
    std::memcpy(solver.file_name, h.file_name, sizeof h.file_name);
    solver.csr.n = h.n;
    Array<int> order;
    if (!solver.csr.rowptr.allocate(h.n + 1) || !solver.csr.col.allocate(h.nnz) || !order.allocate(h.n))
        return kNoMemory;
    if (!get(f, solver.csr.rowptr.data(), h.n + 1) || !get(f, solver.csr.col.data(), h.nnz) ||
        !get(f, order.data(), h.n))
        return kReadWriteError;
    // The stored arrays must describe a matrix before anything indexes with them.
    if (solver.csr.rowptr[0] != 0 || solver.csr.rowptr[h.n] != h.nnz) return kReadWriteError;
    for (int i = 0; i < h.n; ++i)
        if (solver.csr.rowptr[i + 1] < solver.csr.rowptr[i]) return kReadWriteError;
    // Column indices must lie in -1..n-1 before build_pattern indexes with them.
    for (int k = 0; k < h.nnz; ++k)
        if (solver.csr.col[k] < -1 || solver.csr.col[k] >= h.n) return kReadWriteError;
    // Each matrix's values first: the analysis sees those of the first factored one.
    const double *first = nullptr;
    for (int m = 0; m < h.maxfct; ++m) {
        int factored, count;
        // A factored record with no values is rejected as corrupt.
        if (!get(f, &factored, 1) || !get(f, &count, 1) || count < 0 || (factored && count == 0))
            return kReadWriteError;
        if (!factored) continue;
        Array<double> &values = solver.matrices[m].factor.values;
        if (!values.allocate(static_cast<size_t>(count))) return kNoMemory;
        if (!get(f, values.data(), static_cast<size_t>(count))) return kReadWriteError;
        // The first factored matrix's values go to the analysis; with none factored FIRST stays
        // null.
        if (first == nullptr) first = values.data();
    }
    int status = build_pattern(solver);
    if (status != kOk) return status;
    // A complex matrix stores two doubles per pattern entry. For example, 10 entries need 20
    // values, so any other length is rejected.
    const size_t expected = static_cast<size_t>(solver.pattern.nnz()) * (h.complex ? 2 : 1);
    for (int m = 0; m < h.maxfct; ++m) {
        const Array<double> &values = solver.matrices[m].factor.values;
        if (!values.empty() && values.size() != expected) return kReadWriteError;
    }
    // INPUT is null because the values are already in pattern slot order.
    status = analyse_stored(solver, order.data(), nullptr, first);
    // Applied after the analysis, so the handle keeps the stored flag whatever analyse_stored
    // recorded.
    solver.user_order = h.user_order;
    if (status != kOk) return status;
    for (int m = 0; m < h.maxfct; ++m) {
        if (solver.matrices[m].factor.values.empty()) continue;
        // factor_stored counts matrix numbers from 1.
        status = factor_stored(solver, m + 1);
        if (status != kOk) return status;
    }
    return kOk;
}

}  // namespace

int restore(void **pt, const char *directory, bool wide) {
    char path[4096];
    if (pt == nullptr || !file_path(directory, path, sizeof path)) return kInconsistent;
    std::FILE *f = std::fopen(path, "rb");
    if (f == nullptr) return kOpenError;
    Solver *solver = new (std::nothrow) Solver;
    int status = kNoMemory;
    if (solver != nullptr) {
        status = read_solver(f, *solver);
        // The interface flag comes from the caller, not from the file's header.
        solver->wide = wide;
    }
    std::fclose(f);
    if (status != kOk) {
        delete solver;
        return status;
    }
    // The old handle is released only after a complete read, so a failed restore leaves pt as it
    // was.
    delete handle_of(pt);
    pt[0] = solver;
    return kOk;
}

int delete_stored(const char *directory) {
    char path[4096];
    if (!file_path(directory, path, sizeof path)) return kInconsistent;
    // Any failure to remove the file, including its absence, reports kOpenError.
    return std::remove(path) == 0 ? kOk : kOpenError;
}

}  // namespace zrv_sd
