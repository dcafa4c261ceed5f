! A Fortran application of the installed library, linked with -lzrv: DGEMM, DGESV and DDOT by their
! Fortran names.
program consumer
  implicit none
  double precision :: a(2, 2), b(2, 2), c(2, 2), m(2, 2), x(2)
  integer :: ipiv(2), info
  double precision, external :: ddot
  external :: dgemm, dgesv

  a = reshape([1d0, 2d0, 3d0, 4d0], [2, 2])
  b = reshape([5d0, 6d0, 7d0, 8d0], [2, 2])
  call dgemm('N', 'N', 2, 2, 2, 1d0, a, 2, b, 2, 0d0, c, 2)
  call expect('DGEMM', all(c == matmul(a, b)))

  m = reshape([4d0, 1d0, 1d0, 3d0], [2, 2])
  x = [1d0, 2d0]
  call dgesv(2, 1, m, 2, ipiv, x, 2, info)
  call expect('DGESV', info == 0 .and. all(abs(x - [1d0, 7d0] / 11d0) < 1d-14))

  call expect('DDOT', ddot(2, [1d0, 2d0], 1, [3d0, 4d0], 1) == 11d0)
  print '(a)', 'fortran consumer: ok'

contains
  subroutine expect(what, ok)
    character(len=*), intent(in) :: what
    logical, intent(in) :: ok
    if (.not. ok) then
      print '(2a)', what, ': WRONG'
      error stop 1
    end if
  end subroutine expect
end program consumer
