! The library from Fortran: DGEMM and DGESV called by their Fortran names, with the hidden
! CHARACTER lengths gfortran passes (the library hands the back-end 1 for each), vector math
! through its Fortran forms (every argument by reference), and a sparse system solved by the
! direct sparse solver. Linked with -lzrv only.
program reference_demo
  implicit none
  integer, parameter :: n = 3
  double precision :: a(n, n), b(n, n), c(n, n), x(n), rhs(n), lu(n, n)
  integer :: ipiv(n), info, i
  double precision :: residual
  double precision :: v(4) = [0.25d0, 1d0, 2d0, 10d0], roots(4), logs(4)
  integer :: high_accuracy = 2
  integer, parameter :: m = 10
  integer(8) :: pt(64)
  integer :: iparm(64), ia(m + 1), ja(2 * m - 1), perm(m), error, k
  double precision :: sa(2 * m - 1), sb(m), sx(m), ax(m)
  external :: dgemm, dgesv, vdsqrt, vmdln, duraduv, duraduvinit

  print '(a)', 'libzrv.so with the reference back-end: a Fortran program linked with -lzrv only'
  a = reshape([4d0, 1d0, 2d0, 1d0, 5d0, 0d0, 2d0, 0d0, 6d0], [n, n])
  b = reshape([1d0, 0d0, 0d0, 1d0, 1d0, 0d0, 0d0, 1d0, 1d0], [n, n])

  print '(/a)', '1. C = A * B with DGEMM'
  call dgemm('No transpose', 'No transpose', n, n, n, 1d0, a, n, b, n, 0d0, c, n)
  do i = 1, n
    print '(2x, 3f8.2)', c(i, :)
  end do
  residual = maxval(abs(c - matmul(a, b)))
  print '(2x, a, es8.1, 2x, a)', 'largest |C - matmul(A, B)|', residual, verdict(residual <= 1d-14)

  print '(/a)', '2. Solve A x = b with DGESV'
  rhs = [1d0, 2d0, 3d0]
  x = rhs
  lu = a
  call dgesv(n, 1, lu, n, ipiv, x, n, info)
  print '(2x, a, i0, a, 3f10.6)', 'info = ', info, ', x =', x
  residual = maxval(abs(matmul(a, x) - rhs))
  print '(2x, a, es8.1, 2x, a)', 'largest |A x - b|', residual, verdict(info == 0 .and. residual <= 1d-13)

  print '(/a)', '3. Vector math: VDSQRT, and VMDLN with a mode for that call only'
  call vdsqrt(4, v, roots)
  call vmdln(4, v, logs, high_accuracy)
  print '(2x, a, 4f12.8)', 'sqrt:', roots
  print '(2x, a, 4f12.8)', 'ln:  ', logs
  residual = max(maxval(abs(roots - sqrt(v))), maxval(abs(logs - log(v))))
  print '(2x, a, es8.1, 2x, a)', 'largest difference from the intrinsics', residual, verdict(residual <= 1d-15)

  print '(/a)', '4. A sparse system with DURADUV: tridiagonal (-1, 2, -1), upper triangle in CSR, one-based'
  k = 1
  do i = 1, m
    ia(i) = k
    sa(k) = 2d0
    ja(k) = i
    k = k + 1
    if (i < m) then
      sa(k) = -1d0
      ja(k) = i + 1
      k = k + 1
    end if
  end do
  ia(m + 1) = k
  sb = [(dble(i), i = 1, m)]
  pt = 0
  call duraduvinit(pt, 2, iparm)
  ! phase 13: analysis, factorisation and solve; then -1 releases the solver's memory
  call duraduv(pt, 1, 1, 2, 13, m, sa, ia, ja, perm, 1, iparm, 0, sb, sx, error)
  call duraduv(pt, 1, 1, 2, -1, m, sa, ia, ja, perm, 1, iparm, 0, sb, sx, error)
  ax = 2d0 * sx
  ax(2:m) = ax(2:m) - sx(1:m - 1)
  ax(1:m - 1) = ax(1:m - 1) - sx(2:m)
  residual = maxval(abs(ax - sb))
  print '(2x, a, i0, a, 3f10.4, a)', 'error = ', error, ', x(1:3) =', sx(1:3), ' ...'
  print '(2x, a, es8.1, 2x, a)', 'largest |A x - b|', residual, verdict(error == 0 .and. residual <= 1d-12)

contains
  function verdict(ok) result(word)
    logical, intent(in) :: ok
    character(len=5) :: word
    word = merge('ok   ', 'WRONG', ok)
    if (.not. ok) error stop 'Fortran demo: wrong result'
  end function verdict
end program reference_demo
