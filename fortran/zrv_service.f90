! The library's service functions for Fortran programs: `use zrv_service` gives explicit
! interfaces, bound to the functions' C names, with their arguments by value where the C functions
! take values. The layer setters have no Fortran-callable names of their own (the by-reference
! zrv_set_interface_layer has no trailing underscore), so this module is the way to call them.
!
! The module has interfaces and constants only: its .mod file is all a program needs. Build with
! the library's companion (pkg-config zrv-gfortran, or the CMake target ZRV::gfortran),
! which also selects the GNU interface layer for gfortran's complex-valued functions.
module zrv_service
  use, intrinsic :: iso_c_binding, only: c_int, c_long_long, c_double, c_size_t, c_ptr, c_funptr, c_char
  implicit none
  private :: c_int, c_long_long, c_double, c_size_t, c_ptr, c_funptr, c_char

  ! Threading layers (zrv_set_threading_layer) and interface layers (zrv_set_interface_layer).
  integer(c_int), parameter :: ZRV_THREADING_DEFAULT = 0, ZRV_THREADING_SEQUENTIAL = 1, &
                               ZRV_THREADING_PGI = 2, ZRV_THREADING_GNU = 3, ZRV_THREADING_QBX = 4
  integer(c_int), parameter :: ZRV_INTERFACE_DEFAULT = 0, ZRV_INTERFACE_GNU = 2
  ! Threading domains.
  integer(c_int), parameter :: ZRV_DOMAIN_ALL = 0, ZRV_DOMAIN_BLAS = 1, ZRV_DOMAIN_FFT = 2, &
                               ZRV_DOMAIN_VML = 3, ZRV_DOMAIN_PARDISO = 4
  ! Modes of zrv_peak_mem_usage; the memory kind of zrv_set_memory_limit.
  integer(c_int), parameter :: ZRV_PEAK_MEM_DISABLE = 0, ZRV_PEAK_MEM_ENABLE = 1, ZRV_PEAK_MEM_RESET = 2, &
                               ZRV_PEAK_MEM = 3, ZRV_PEAK_MEM_RESET_AFTER = 4, ZRV_MEM_ZRV = 0
  ! Conditional numerical reproducibility.
  integer(c_int), parameter :: ZRV_CBWR_BRANCH = 1, ZRV_CBWR_ALL = -1, ZRV_CBWR_OFF = 0, &
                               ZRV_CBWR_BRANCH_OFF = 1, ZRV_CBWR_AUTO = 2, ZRV_CBWR_COMPATIBLE = 3, &
                               ZRV_CBWR_STRICT = 65536, ZRV_CBWR_SUCCESS = 0, &
                               ZRV_CBWR_ERR_INVALID_INPUT = -2, ZRV_CBWR_ERR_UNSUPPORTED_BRANCH = -3

  interface
    ! Layers: before the first forwarded call only; the value in force, or -1 for a bad value.
    integer(c_int) function zrv_set_threading_layer(layer) bind(C, name="ZRV_Set_Threading_Layer")
      import :: c_int
      integer(c_int), value :: layer
    end function
    integer(c_int) function zrv_set_interface_layer(layer) bind(C, name="ZRV_Set_Interface_Layer")
      import :: c_int
      integer(c_int), value :: layer
    end function

    ! Threads.
    integer(c_int) function zrv_get_max_threads() bind(C, name="ZRV_Get_Max_Threads")
      import :: c_int
    end function
    subroutine zrv_set_num_threads(threads) bind(C, name="ZRV_Set_Num_Threads")
      import :: c_int
      integer(c_int), value :: threads
    end subroutine
    integer(c_int) function zrv_set_num_threads_local(threads) bind(C, name="ZRV_Set_Num_Threads_Local")
      import :: c_int
      integer(c_int), value :: threads
    end function
    integer(c_int) function zrv_domain_set_num_threads(threads, domain) bind(C, name="ZRV_Domain_Set_Num_Threads")
      import :: c_int
      integer(c_int), value :: threads, domain
    end function
    integer(c_int) function zrv_domain_get_max_threads(domain) bind(C, name="ZRV_Domain_Get_Max_Threads")
      import :: c_int
      integer(c_int), value :: domain
    end function
    subroutine zrv_set_dynamic(flag) bind(C, name="ZRV_Set_Dynamic")
      import :: c_int
      integer(c_int), value :: flag
    end subroutine
    integer(c_int) function zrv_get_dynamic() bind(C, name="ZRV_Get_Dynamic")
      import :: c_int
    end function

    ! Memory.
    type(c_ptr) function zrv_malloc(size, alignment) bind(C, name="ZRV_malloc")
      import :: c_ptr, c_size_t, c_int
      integer(c_size_t), value :: size
      integer(c_int), value :: alignment
    end function
    subroutine zrv_free(block) bind(C, name="ZRV_free")
      import :: c_ptr
      type(c_ptr), value :: block
    end subroutine
    integer(c_long_long) function zrv_mem_stat(buffers) bind(C, name="ZRV_Mem_Stat")
      import :: c_long_long, c_int
      integer(c_int), intent(out) :: buffers
    end function
    integer(c_long_long) function zrv_peak_mem_usage(mode) bind(C, name="ZRV_Peak_Mem_Usage")
      import :: c_long_long, c_int
      integer(c_int), value :: mode
    end function
    integer(c_int) function zrv_set_memory_limit(kind, limit) bind(C, name="ZRV_Set_Memory_Limit")
      import :: c_int, c_size_t
      integer(c_int), value :: kind
      integer(c_size_t), value :: limit
    end function
    subroutine zrv_free_buffers() bind(C, name="ZRV_Free_Buffers")
    end subroutine
    subroutine zrv_thread_free_buffers() bind(C, name="ZRV_Thread_Free_Buffers")
    end subroutine

    ! Timing and version. zrv_get_version_string writes at most length-1 characters and a NUL:
    ! call zrv_get_version_string(buffer, size(buffer)) with character(kind=c_char) :: buffer(256).
    real(c_double) function zrv_get_cpu_frequency() bind(C, name="ZRV_Get_Cpu_Frequency")
      import :: c_double
    end function
    real(c_double) function zrv_get_max_cpu_frequency() bind(C, name="ZRV_Get_Max_Cpu_Frequency")
      import :: c_double
    end function
    subroutine zrv_get_version_string(buffer, length) bind(C, name="ZRV_Get_Version_String")
      import :: c_char, c_int
      character(kind=c_char), intent(out) :: buffer(*)
      integer(c_int), value :: length
    end subroutine

    ! Reproducibility, instruction sets, verbose mode, environment mode.
    integer(c_int) function zrv_cbwr_get(option) bind(C, name="ZRV_CBWR_Get")
      import :: c_int
      integer(c_int), value :: option
    end function
    integer(c_int) function zrv_cbwr_set(branch) bind(C, name="ZRV_CBWR_Set")
      import :: c_int
      integer(c_int), value :: branch
    end function
    integer(c_int) function zrv_cbwr_get_auto_branch() bind(C, name="ZRV_CBWR_Get_Auto_Branch")
      import :: c_int
    end function
    integer(c_int) function zrv_enable_instructions(instructions) bind(C, name="ZRV_Enable_Instructions")
      import :: c_int
      integer(c_int), value :: instructions
    end function
    integer(c_int) function zrv_verbose(mode) bind(C, name="ZRV_Verbose")
      import :: c_int
      integer(c_int), value :: mode
    end function
    integer(c_int) function zrv_set_env_mode(mode) bind(C, name="ZRV_Set_Env_Mode")
      import :: c_int
      integer(c_int), value :: mode
    end function

    ! The handler called instead of exiting when the back-end cannot be used: a subroutine taking
    ! its status by value, passed as c_funloc(handler); returns the previous one.
    type(c_funptr) function zrv_set_exit_handler(handler) bind(C, name="ZRV_Set_Exit_Handler")
      import :: c_funptr
      type(c_funptr), value :: handler
    end function

    subroutine zrv_finalize() bind(C, name="ZRV_Finalize")
    end subroutine
  end interface

end module zrv_service
