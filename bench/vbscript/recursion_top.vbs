' Recursion from the top level: the naive Fibonacci function summed in a module-level loop.
Dim n, i, total

Function Fib(k)
  If k < 2 Then
    Fib = k
  Else
    Fib = Fib(k - 1) + Fib(k - 2)
  End If
End Function

n = CLng(InputBox("n"))
total = 0
For i = 1 To n
  total = total + Fib(i Mod 16)
Next
MsgBox total
